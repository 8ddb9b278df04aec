#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# VorloFix.exe under Wine's X11 driver, a real X server and openbox, driven
# as a user would: the window at rest, a file typed into the real open
# dialog, the error report on a missing file, maximize and restore, close.
# Starts its own X server, openbox and Wine server, and stops all it started;
# what they print shows when they do not start.
# The Wine prefix is made once at PREFIX and reused; the screenshots stay in
# SCREENSHOTS. LAYOUT_TABLE prints the layout's boxes, which the checks read.
#   RealXWindow.sh VORLOFIX_EXE PREFIX SCREENSHOTS LAYOUT_TABLE
set -euo pipefail

# The screen the failed check saw is kept beside the screenshots.
fail() {
  echo "RealXWindow: $*" >&2
  [[ ! -s ${work:-}/screen.xwd ]] || convert "$work/screen.xwd" "$shots/failed.png" || true
  exit 1
}

(($# == 4)) || fail "usage: RealXWindow.sh VORLOFIX_EXE PREFIX SCREENSHOTS LAYOUT_TABLE"
for tool in Xvfb openbox xdotool wmctrl xwd convert wine wineboot wineserver setarch; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/test installs it)"
done
fonts=/usr/share/wine/fonts
compgen -G "$fonts/*.ttf" >/dev/null || fail "no fonts in $fonts (package fonts-wine)"

program=$(realpath "$1")
prefix=$(realpath -m "$2")
shots=$3
table=$(realpath "$4")
work=$(mktemp -d)
pids=()
app=""
# Wine's null driver and the server the other tests share belong to the main
# prefix: this one is of its own, unmanaged so that Wine draws the frame and
# maximizes the window itself (openbox keeps a window Wine marks as of fixed
# size from maximizing), and winemenubuilder off, so that nothing lands in
# the machine's menus.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [[ -z $app ]] || kill "$app" 2>/dev/null || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A randomized address layout now and then takes Wine's fixed addresses.
unrandomized() { setarch "$(uname -m)" --addr-no-randomize "$@"; }

source "$(dirname "$0")/../RealX.sh"

# A fresh prefix takes a while and much room, so it is kept; it is made
# beside its place and moved there whole, so that an interrupted start leaves
# nothing that looks ready.
prefix_ready() {
  grep -qs '"Managed"="N"' "$prefix/user.reg" && [[ -f $prefix/drive_c/windows/Fonts/tahoma.ttf ]]
}
if ! prefix_ready; then
  echo "RealXWindow: making the Wine prefix $prefix"
  rm -rf "$prefix" "$prefix.new"
  WINEPREFIX=$prefix.new
  unrandomized env -u DISPLAY wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
  unrandomized env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    >/dev/null 2>&1 || fail "the prefix's settings cannot be written"
  # Debian's Wine does not look for its fonts where it installs them.
  cp "$fonts"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wineserver -w
  mv "$prefix.new" "$prefix"
  prefix_ready || fail "the Wine prefix $prefix is not as made"
fi
WINEPREFIX=$prefix

start_x_and_openbox

# box NAME: the layout's box at 96 DPI as "LEFT TOP WIDTH HEIGHT".
unrandomized wine "$table" 2>/dev/null | tr -d '\r' >"$work/layout"
box() { awk -v name="$1" '$1 == name {print $2, $3, $4, $5; found = 1} END {exit !found}' "$work/layout"; }
read -r _ _ client_w client_h < <(box client) || fail "the layout's boxes cannot be read"
read -r _ log_top _ _ < <(box logView) || fail "the layout's boxes cannot be read"

rm -rf "$shots"
mkdir -p "$shots" "$work/files"
echo "RealXWindow: screenshots in $shots"

# The screen, once two grabs in a row agree: whatever changed has painted.
settle() {
  local last="" now
  for _ in $(seq 100); do
    xwd -silent -root >"$work/screen.xwd"
    convert "$work/screen.xwd" -depth 8 "rgb:$work/screen.rgb"
    now=$(md5sum <"$work/screen.rgb")
    [[ $now == "$last" ]] && return
    last=$now
    sleep 0.1
  done
  fail "the screen does not settle"
}
shot() { convert "$work/screen.xwd" "$shots/$1.png"; }
screen() { convert -size 1280x1024 -depth 8 "rgb:$work/screen.rgb" "$@"; }

# The client area is where the window's own background colour reaches: its
# screen place and size, without assuming the frame Wine draws around it.
# The black border keeps the trim's corners off the colour where the window
# reaches the screen's edges.
cx=0 cy=0 cw=0 ch=0
find_client() {
  IFS='x+' read -r cw ch cx cy < <(screen -fill black +opaque '#EFEFD3' -fill white \
    -opaque '#EFEFD3' -bordercolor black -border 1 -format '%@\n' info:)
  cx=$((cx - 1)) cy=$((cy - 1))
}
client_is() { settle && find_client && ((cw == $1 && ch == $2)); }
# Both sides and the bottom of the screen, under Wine's caption.
fills_screen() { settle && find_client && ((cx == 0 && cw == 1280 && cy + ch == 1024)); }
# pixel X Y, in client coordinates: the colour as six hex digits.
pixel() { od -An -tx1 -j $((((cy + $2) * 1280 + cx + $1) * 3)) -N3 "$work/screen.rgb" | tr -d ' \n'; }
is_background() { [[ $(pixel "$1" "$2") == efefd3 ]]; }
# colours LEFT TOP WIDTH HEIGHT: how many colours the client rectangle holds.
colours() { screen -crop "$3x$4+$((cx + $1))+$((cy + $2))" +repage -unique-colors -format '%w' info:; }
# The controls' strip: the client area's top, above the log.
strip() { screen -crop "${client_w}x${log_top}+$cx+$cy" +repage rgb:- | md5sum; }

# edge NAME SIDE OUTSIDE_X OUTSIDE_Y INSIDE_X INSIDE_Y: the background ends
# between the two pixels.
problem=""
edge() {
  if ! is_background "$3" "$4" || is_background "$5" "$6"; then
    problem="$1: the $2 edge is not where the layout puts it"
    return 1
  fi
}
# edges NAME LEFT TOP WIDTH HEIGHT SIDES: each side named in SIDES (l, t, r,
# b), through the control's middle.
edges() {
  local name=$1 l=$2 t=$3 r=$(($2 + $4)) b=$(($3 + $5)) mx=$(($2 + $4 / 2)) my=$(($3 + $5 / 2))
  [[ $6 != *l* ]] || edge "$name" left $((l - 1)) "$my" "$l" "$my" || return 1
  [[ $6 != *r* ]] || edge "$name" right "$r" "$my" $((r - 1)) "$my" || return 1
  [[ $6 != *t* ]] || edge "$name" top "$mx" $((t - 1)) "$mx" "$t" || return 1
  [[ $6 != *b* ]] || edge "$name" bottom "$mx" "$b" "$mx" $((b - 1)) || return 1
}
# The layout at 96 DPI, in client coordinates.
# shellcheck disable=SC2046 # box gives four numbers
layout() {
  edges "Open button" $(box openButton) ltrb &&
    edges "Mode Selector" $(box modeGroup) lrb &&
    edges "input name field" $(box inputNameField) ltrb &&
    edges "output name field" $(box outputNameField) ltrb &&
    edges log $(box logView) ltrb
}
laid_out() { settle && find_client && layout; }
strip_is() { settle && find_client && [[ $(strip) == "$1" ]]; }

ended() { ! running "$app"; }
focused_on() { [[ $(xdotool getwindowfocus) == "$1" ]]; }
# Wine gives the keyboard to a window it shows, but openbox takes it back
# when a window of Wine's goes, now and then after the next one has it: Wine
# then still has the window active, or has let it go. A click on the caption
# makes Wine take it again, and the X focus, as a window manager would give
# it, brings the keys to it.
take_focus() {
  local x y width
  if ! focused_on "$1"; then
    read -r x y width < <(xdotool getwindowgeometry --shell "$1" |
      awk -F= '/^X=/ {x = $2} /^Y=/ {y = $2} /^WIDTH=/ {w = $2} END {print x, y, w}')
    xdotool mousemove $((x + width / 2)) $((y + 10)) click 1 mousemove 1279 1023
    xdotool windowfocus "$1"
  fi
  until_ok 30 focused_on "$1"
}
shown() { xdotool search --onlyvisible --name "$1"; }
gone() { ! shown "$1" >/dev/null; }
click() { xdotool mousemove "$((cx + $1))" "$((cy + $2))" click "${@:3}" 1 mousemove 1279 1023; }

# The dialog opened by the window's button, with NAME typed over its filter.
type_into_dialog() {
  local dialog
  click 60 34
  until_ok 30 shown '^Open$' || fail "no open dialog after a click on the button"
  dialog=$(shown '^Open$' | head -n 1)
  take_focus "$dialog" || fail "the open dialog has no keyboard focus"
  xdotool key ctrl+a type "$1"
}

printf '<stones>\r\n<translation m41="12.399999618530273" m42="-0.96000003814697266" m43="3"/>\r\n</stones>\r\n' \
  >"$work/files/stones.ztq"
cp "$work/files/stones.ztq" "$work/input.ztq"
# What KK makes of it: the values off the grid snapped, m43 already on it.
printf '<stones>\r\n<translation m41="12.4" m42="-1" m43="3"/>\r\n</stones>\r\n' >"$work/expected.ztq"

(cd "$work/files" && exec setarch "$(uname -m)" --addr-no-randomize wine "$program") \
  >"$work/wine.log" 2>&1 &
app=$!
await_start VorloFix.exe "$app" "$work/wine.log" shown '^Vorlo ZTQ File fixer\. v\.1\.2$'

# At rest: the size, the colour and the layout.
until_ok 30 client_is "$client_w" "$client_h" ||
  fail "the client area is ${cw} x ${ch}, not ${client_w} x ${client_h}"
shot at-rest
is_background 262 63 || fail "the background between the controls is #$(pixel 262 63), not #efefd3"
# A group box draws no background of its own: the window's shows inside it.
is_background 434 50 || fail "inside the Mode Selector the background is #$(pixel 434 50), not #efefd3"
layout || fail "$problem"
[[ $(pixel 263 301) == ffffff ]] || fail "the log is #$(pixel 263 301) inside, not white"
(($(colours 218 13 205 17) == 1)) || fail "the input name field is not empty at rest"

type_into_dialog stones.ztq
settle
shot dialog
xdotool key Return
until_ok 30 test -e "$work/files/stones_updated_KK_1.ztq" || fail "no output file written"
cmp "$work/files/stones_updated_KK_1.ztq" "$work/expected.ztq" || fail "the output is not as fixed in KK"
cmp "$work/files/stones.ztq" "$work/input.ztq" || fail "the input file was changed"
until_ok 30 gone '^Open$' || fail "the open dialog stays"
settle
shot after-run
(($(colours 218 13 205 17) > 1)) || fail "the input name field shows no name after the run"

type_into_dialog missing.ztq
xdotool key Return
until_ok 30 shown '^Vorlofix$' || fail "no error report for a missing file"
box=$(shown '^Vorlofix$' | head -n 1)
settle
take_focus "$box" || fail "the error report has no keyboard focus"
shot error-box
xdotool key Return
until_ok 30 gone '^Vorlofix$' || fail "the error report stays after Return"
if ! running "$app" || gone '^Vorlo ZTQ File fixer'; then fail "the window is gone after the error report"; fi
[[ -z $(find "$work/files" -name 'missing*') ]] || fail "the failed run left a file behind"

# Maximized and restored by a double click on the caption Wine draws, the
# controls keep their places and their look. The double click makes the
# window active, whatever the error report left it, so that both sizes are
# seen alike.
until_ok 30 client_is "$client_w" "$client_h" ||
  fail "the client area is ${cw} x ${ch} after the error report"
click 200 -10 --repeat 2 --delay 100
until_ok 30 fills_screen || fail "not maximized: the client area is ${cw} x ${ch} at $cx,$cy"
until_ok 30 laid_out || fail "maximized: $problem"
shot maximized
maximized=$(strip)
click 200 -10 --repeat 2 --delay 100
until_ok 30 client_is "$client_w" "$client_h" ||
  fail "restored to ${cw} x ${ch} instead of ${client_w} x ${client_h}"
until_ok 30 strip_is "$maximized" || fail "the controls look different maximized and restored"

# The close box at the caption's right end, as Wine draws it; an unmanaged
# window is none of openbox's, so wmctrl cannot close it.
click $((cw - 11)) -11
until_ok 30 ended || fail "the program still runs after its close box was clicked"
status=0
wait "$app" || status=$?
app=""
((status == 0)) || fail "the program ended with status $status"
echo "RealXWindow: at rest, a run, an error report, maximized, restored and closed"
