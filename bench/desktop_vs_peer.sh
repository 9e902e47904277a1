#!/usr/bin/env bash
# The desktop game against its peer, Debian's sgt-sixteen, measured the same way (bench/measure.sh):
# idle, and with a move every 1.2 s, in alternated rounds, under an X server of their own.
#   bench/desktop_vs_peer.sh BUILD_DIR [ROUNDS=3] [SECONDS=20]
# BENCH_PROGRAMS="blockshift" measures the game alone (before and after a change); "floor" is a
# window that only changes one pixel at every refresh, measured in play.
# Without DISPLAY it runs itself under xvfb-run. Prints one line a measurement and the load
# average at the start of each round.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: desktop_vs_peer.sh BUILD_DIR [ROUNDS] [SECONDS]}" && pwd)
rounds=${2:-3}
seconds=${3:-20}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$0" "$build" "$rounds" "$seconds"
fi
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
. "$here/measure.sh"
peer=/usr/games/sgt-sixteen
[ -x "$peer" ] || { echo "desktop_vs_peer: $peer is missing (make bench installs it)" >&2; exit 2; }
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
pid=

server_pid() { pgrep -f "Xvfb.*${DISPLAY}( |\$)" | head -1 || true; }

window_of() { # PID NAME: the visible window of process PID, else the one whose name matches NAME
  local w
  for _ in $(seq 300); do
    # By its process (_NET_WM_PID), where the program gives it: a title can change (the game's
    # first start names F10 in it).
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) || true
    [ -n "$w" ] || w=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1) || true
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "desktop_vs_peer: no window of process $1 or named $2" >&2
  exit 1
}

# Each start_* leaves pid and win set and the program in the state measured; move_* is a move.
start_blockshift() { # idle | play
  mkdir -p "$work/game"
  cp "$build"/art/*.vga "$work/game/"
  "$build/app/desktop/blockshift" --dir "$work/game" >/dev/null 2>&1 &
  pid=$!
  win=$(window_of "$pid" '^blockshift( |$)')
  xdotool windowfocus --sync "$win"
  sleep 1
  xdotool key k         # the keyboard, at the device prompt
  sleep 1
  [ "$1" = play ] && xdotool key space # a game
  sleep 2
}
move_blockshift() { xdotool key Down; }
start_peer() {
  "$peer" >/dev/null 2>&1 &
  pid=$!
  win=$(window_of "$pid" '^Sixteen$')
  sleep 2
}
# A click on the arrow left of the first row: the row moves one cell.
move_peer() { xdotool mousemove --window "$win" 25 97 click 1; }
# The floor in play: a window whose picture changes at every refresh and that does nothing else
# (bench/present_floor.cpp); it has no moves and no idle state.
start_floor() {
  "$build/bench/present_floor" >/dev/null 2>&1 &
  pid=$!
  win=$(window_of "$pid" '^present-floor$')
  sleep 2
}
move_floor() { :; }

measure() { # PROGRAM STATE
  "start_$1" "$2"
  local r x
  local xs
  xs=$(server_pid)
  if [ "$2" = idle ]; then
    r=$(sample "$seconds" 1 : "$pid")
    x=$([ -n "$xs" ] && sample 2 1 : "$xs" || echo "- -")
  else
    # The X server's share, measured with the program's, over the same moves.
    r=$(sample "$seconds" 1.2 "move_$1" "$pid")
    x=$([ -n "$xs" ] && sample 6 1.2 "move_$1" "$xs" || echo "- -")
  fi
  set -- $r
  local cpu=$1 wakes=$2
  set -- $x
  printf '%-11s %-5s CPU %5s %%  wake-ups/s %6s   (X server meanwhile: CPU %s %%, wake-ups/s %s)\n' \
    "$PROGRAM" "$STATE" "$cpu" "$wakes" "$1" "$2"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=
}

for round in $(seq "$rounds"); do
  echo "round $round, load average $(load)"
  for state in idle play; do
    for PROGRAM in ${BENCH_PROGRAMS:-blockshift peer floor}; do
      [ "$PROGRAM/$state" = floor/idle ] && continue
      STATE=$state
      measure "$PROGRAM" "$state"
    done
  done
done
echo "end, load average $(load)"
