#!/usr/bin/env bash
# The window's kept place under a window manager that draws frames (Debian's openbox): it opens
# where it was at the last run, start after start, and does not creep down by the frame's title
# bar each time.
#   tests/sdl/framed_session.sh GAME PICTURES_DIR   (inside an X server: tests/sdl/in_xvfb.sh)
set -euo pipefail
game=$1
pictures=$2
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"
mkdir -p "$work/openbox"

# openbox with its defaults, none of the user's: its own folder for its configuration.
XDG_CONFIG_HOME=$work/openbox openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"

start() {
  "$game" --dir "$work/play" &
  pid=$!
  find_window
  # Framed and placed: the frame's extents are on the window once the manager has framed it.
  for _ in $(seq 50); do
    xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    sleep 0.1
  done
  sleep 0.5
}

start
extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS)
echo "$extents" | grep -Eq '= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+' ||
  fail "no frame with a title bar: $extents"
xdotool windowmove "$wid" 150 120
sleep 0.5
first=$(geometry)
stop
for run in 2 3; do
  start
  [ "$(geometry)" = "$first" ] || fail "start $run at $(geometry), not at $first (frame $extents; kept: $(cat "$settings"))"
  stop
done
echo "ok"
