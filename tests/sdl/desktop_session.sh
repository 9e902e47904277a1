#!/usr/bin/env bash
# The desktop game's window across runs, driven by xdotool as a player and a desktop would:
# the first start's hint in the title and no hint after it, the size, place and full screen
# kept from one run to the next, a damaged settings file, and a window that another client
# destroys ending the game as its closing does (status 0, the recording's quit line).
#   tests/sdl/desktop_session.sh GAME PICTURES_DIR   (inside an X server: tests/sdl/in_xvfb.sh)
set -euo pipefail
game=$1
pictures=$2
# shellcheck source=window_session.sh
. "$(dirname "$0")/window_session.sh"

start() { # ARGS...
  "$game" --dir "$work/play" "$@" &
  pid=$!
  find_window
  sleep 0.3
}

start
[ "$(xdotool getwindowname "$wid")" = "blockshift - F10: how to play" ] ||
  fail "first start titled '$(xdotool getwindowname "$wid")'"
xdotool windowsize "$wid" 700 560 windowmove "$wid" 120 90
sleep 0.5
stop
grep -qx "size 700 560" "$settings" || fail "size not kept: $(cat "$settings")"

start
[ "$(xdotool getwindowname "$wid")" = "blockshift" ] || fail "the hint came twice"
[ "$(geometry)" = "120 90 700 560" ] || fail "second start at $(geometry)"
xdotool key --window "$wid" F11
sleep 0.5
stop
grep -qx "fullscreen yes" "$settings" || fail "full screen not kept: $(cat "$settings")"

# Without a window manager nobody makes the window cover the display, so only what the game
# keeps can be seen here: full screen again, and the size to come back to from it.
start
stop
grep -qx "fullscreen yes" "$settings" || fail "full screen not kept twice: $(cat "$settings")"
grep -qx "size 700 560" "$settings" || fail "the windowed size was lost: $(cat "$settings")"

printf 'size 7\377\0 560\nplace 120\nfullscreen sometimes\n' >"$settings"
start
read -r _ _ w h <<<"$(geometry)"
[ $((h % 200)) -eq 0 ] || fail "a damaged file gave $w x $h, not the default size"
stop
grep -qx "fullscreen no" "$settings" || fail "a damaged file gave full screen: $(cat "$settings")"

start --record "$work/closed.run"
xdotool windowclose "$wid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "a window destroyed by another client ended the game with status $status"
grep -qx quit "$work/closed.run" || fail "the recording has no quit line: $(tail -2 "$work/closed.run")"
echo "ok"
