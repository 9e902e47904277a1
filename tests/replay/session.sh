#!/usr/bin/env bash
# Two desktop games recorded with --record under an X server, played by xdotool with real,
# irregular timing (one with the keys, one with the mouse: moves, a band move, a pause, a
# save, a solved game with a name entered, then the window closed), and each recording
# played back by blockshift-run and by --replay in the window. Every playback must end in the
# recorded game's state and screen and write the same save files.
#   tests/replay/session.sh BUILD_DIR     (inside an X server: tests/sdl/in_xvfb.sh does it)
set -euo pipefail
build=$(cd "${1:?usage: session.sh BUILD_DIR}" && pwd)
game=$build/app/desktop/blockshift
runner=$build/tools/run/blockshift-run
work=$build/replay-session
rm -rf "$work"
mkdir -p "$work"
# The window's settings of these runs stay with them.
export XDG_CONFIG_HOME=$work/config

fail() { echo "replay-session: $*" >&2; exit 1; }

# 50 to 449 ms: a player's pace, different at every step and every run.
nap() { sleep "0.$(printf '%03d' $(( RANDOM % 400 + 50 )))"; }

wid=
pid=
px=0 py=0 pw=320 ph=200
# The window's picture as the desktop host lays it out: the largest whole vertical scale whose
# 4:3 width fits, centred.
find_window() {
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^blockshift' 2>/dev/null | head -1) || true
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
  xdotool windowfocus --sync "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local s=$(( HEIGHT / 200 ))
  while [ "$s" -gt 1 ] && [ $(( (800 * s + 1) / 3 )) -gt "$WIDTH" ]; do s=$(( s - 1 )); done
  ph=$(( 200 * s )); pw=$(( (4 * ph + 1) / 3 ))
  px=$(( (WIDTH - pw) / 2 )); py=$(( (HEIGHT - ph) / 2 ))
}

# Pointer to screen pixel X Y, through a few points on the way.
point() {
  local x=$(( px + (2 * $1 + 1) * pw / 640 )) y=$(( py + (2 * $2 + 1) * ph / 400 ))
  xdotool mousemove --window "$wid" $(( x + RANDOM % 40 - 20 )) $(( y + RANDOM % 40 - 20 ))
  sleep 0.0$(( RANDOM % 9 + 1 ))
  xdotool mousemove --window "$wid" "$x" "$y"
}
click() { # X Y [BUTTON]
  point "$1" "$2"
  nap
  xdotool mousedown "${3:-1}"
  sleep 0.0$(( RANDOM % 9 + 1 ))
  xdotool mouseup "${3:-1}"
  nap
}
key() { for k in "$@"; do xdotool key "$k"; nap; done; }

# Waits through a still screen of 2.5 s after 1.5 s, long enough for the game to sleep through
# its refreshes, and checks that it did: about ten wake-ups a second instead of 88.
quiet_spell() {
  sleep 1.5
  local a b
  a=$(cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }')
  sleep 2.5
  b=$(cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }')
  [ $(( b - a )) -lt 100 ] || fail "no quiet spell: $(( b - a )) wake-ups in 2.5 s"
}

keyboard_game() {
  key k; quiet_spell                   # the idle screen, still
  key F2; sleep 0.5
  key space; sleep 0.5                 # a scrambled game
  key Down Down Down Right space Up    # a row along, then a column
  key space shift+Right; sleep 1.5     # the band of four rows
  key p; quiet_spell; key space; sleep 0.5 # a pause, long enough to be still
  key Escape; sleep 0.8                # the game stopped
  key s; xdotool type --delay 110 keys; key Return; sleep 0.8
  for _ in $(seq 10); do key minus; done
  key space; sleep 0.6                 # no scramble: solved at once
  key Return; xdotool type --delay 140 ann; key Return; sleep 1
}

mouse_game() {
  key m; sleep 1.2
  click 41 37; sleep 0.5               # level 2
  click 79 102; sleep 0.5              # START
  click 160 180; sleep 1.2             # a column's marker: one block
  click 160 180 3; sleep 1.5           # right button: the band
  click 13 58; sleep 0.8               # the clock: a pause
  click 200 100; sleep 0.5
  click 79 102; sleep 0.8              # STOP
  click 80 80; xdotool type --delay 120 mouse; key Return; sleep 0.8 # SAVE
  for _ in $(seq 10); do click 94 185; done
  click 79 102; sleep 0.6              # no scramble: solved at once
  click 200 100; xdotool type --delay 130 bo; key Return; sleep 1
}

same() { cmp -s "$1" "$2" || fail "$3: $(basename "$2") differs from the recorded game's"; }

session() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir/rec" "$dir/run" "$dir/win"
  for d in rec run win; do cp "$build"/art/*.vga "$dir/$d/"; done

  BLOCKSHIFT_END_CAPTURE=$dir/recorded "$game" --dir "$dir/rec" --record "$dir/$name.run" &
  pid=$!
  find_window
  "${name}_game"
  kill -TERM "$pid" # as the window's closing
  wait "$pid" || fail "$name: the recorded game ended with status $?"
  grep -q '^quit$' "$dir/$name.run" || fail "$name: the window's closing was not recorded"
  head -1 "$dir/$name.run" | grep -q '^# blockshift .* recording; devices: .*; started ' ||
    fail "$name: no first comment line"

  { cat "$dir/$name.run"; echo "state $dir/run.json"; echo "shot $dir/run.png"; } >"$dir/run.run"
  "$runner" --dir "$dir/run" "$dir/run.run" >"$dir/run.out" || fail "$name: blockshift-run failed"
  same "$dir/recorded.json" "$dir/run.json" "$name, blockshift-run"
  same "$dir/recorded.png" "$dir/run.png" "$name, blockshift-run"

  BLOCKSHIFT_END_CAPTURE=$dir/window "$game" --dir "$dir/win" --replay "$dir/$name.run" ||
    fail "$name: --replay ended with status $?"
  same "$dir/recorded.json" "$dir/window.json" "$name, --replay"
  same "$dir/recorded.png" "$dir/window.png" "$name, --replay"

  local saves
  saves=$(cd "$dir/rec" && ls ./*.lv[1-4] 2>/dev/null) || fail "$name: the game saved nothing"
  for f in $saves; do
    same "$dir/rec/$f" "$dir/run/$f" "$name, blockshift-run"
    same "$dir/rec/$f" "$dir/win/$f" "$name, --replay"
  done
  echo "$name: $(grep -c . "$dir/$name.run") lines, $(grep -c 'tick' "$dir/$name.run") after a tick;" \
       "replayed to the same state, screen and save files"
}

session keyboard
session mouse
