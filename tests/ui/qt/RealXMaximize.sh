#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window under a real X server and window manager: maximized with wmctrl
# it fills the screen while the strip of controls at its top looks exactly as
# before, and restored it is 524 x 544 again. Starts its own X server (on a
# display number the server picks) and openbox, and stops all it started;
# what they print shows when they do not start.
#   RealXMaximize.sh VORLOFIX_PROGRAM
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "RealXMaximize: $*" >&2
  exit 1
}

source "$(dirname "$0")/../RealX.sh"
start_x_and_openbox

(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)
await_start "the window" "$!" "$work/program.log" \
  xdotool search --onlyvisible --name "Vorlo ZTQ File fixer"
window=$(xdotool search --onlyvisible --name "Vorlo ZTQ File fixer" | head -n 1)
xdotool mousemove 1270 1010

size() { xdotool getwindowgeometry --shell "$window" | awk -F= '/^(WIDTH|HEIGHT)=/ {printf "%s ", $2}'; }
is_size() { [[ "$(size)" == "$1 $2 " ]]; }
# The controls' strip (the window's top 524 x 66 pixels) as a checksum, once
# two grabs in a row agree: the window has finished painting.
strip() {
  local last="" now
  for _ in $(seq 50); do
    now=$(xwd -silent -id "$window" | convert xwd:- -crop 524x66+0+0 +repage rgb:- | md5sum)
    [[ "$now" == "$last" ]] && { echo "$now"; return; }
    last=$now
    sleep 0.1
  done
  fail "the window does not settle"
}
grown() { local w h; read -r w h <<<"$(size)"; ((w > 1000 && h > 800)); }

until_ok 30 is_size 524 544 || fail "shown at $(size)instead of 524 x 544"
before=$(strip)

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
until_ok 30 grown || fail "not maximized: $(size)"
[[ "$(strip)" == "$before" ]] || fail "the controls look different maximized"

wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
until_ok 30 is_size 524 544 || fail "restored to $(size)instead of 524 x 544"
[[ "$(strip)" == "$before" ]] || fail "the controls look different restored"
echo "RealXMaximize: maximized and restored under openbox"
