# SPDX-License-Identifier: MIT
# An X server and openbox of a test's own, for the tests that drive a window
# under real ones; sourced. What each prints is kept in the test's folder and
# shown when it does not start, and every start-up wait allows for a loaded
# 2-core machine. The test defines fail MESSAGE (which ends it), work (its
# folder) and pids (the processes its clean-up stops, last first).

# How long anything may take to start: far more than it ever needs.
start_seconds=60

# until_ok SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, failing after SECONDS.
until_ok() {
  local limit=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < limit)) || return 1
    sleep 0.1
  done
}

# running PID: whether the process has not ended (a zombie has).
running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

# await_start WHAT PID LOG COMMAND...: waits until COMMAND succeeds; fails
# with what the process PID printed into LOG when it ends first or does not
# get there in time.
await_start() {
  local what=$1 pid=$2 log=$3 limit=$((SECONDS + start_seconds)) why status
  shift 3
  until "$@" >/dev/null 2>&1; do
    if ! running "$pid"; then
      status=0
      wait "$pid" || status=$?
      why="it ended with status $status"
    elif ((SECONDS >= limit)); then
      why="not within $start_seconds s"
    else
      sleep 0.1
      continue
    fi
    echo "--- what $what printed:" >&2
    cat "$log" >&2
    echo "---" >&2
    fail "$what did not start: $why"
  done
}

# Whether Xvfb has written its display number, the line whole.
display_known() { (($(wc -l <"$work/display") > 0)); }

# Starts Xvfb on a display number it picks itself, free whatever else runs,
# and openbox on it; exports DISPLAY.
start_x_and_openbox() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  pids+=($!)
  await_start "the X server" "$!" "$work/xvfb.log" display_known
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  await_start openbox "$!" "$work/openbox.log" wmctrl -m
}
