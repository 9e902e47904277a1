#!/usr/bin/env bash
# blockshift.exe under Wine in an X server, played by xdotool: the window opens with its first
# picture, takes keys and a click, saves and loads a game in a folder whose name has non-ASCII
# letters, writes an F12 screenshot, replaces (never writes through) a link planted under a
# save's name, and exits 0 when its window is closed as a window manager closes it, with the
# recording finished; that recording then replays in the Linux runner to the same final state,
# screen and save file.
#   tests/win32/gui_session.sh WINDOWS_BUILD NATIVE_BUILD   (inside an X server: in_xvfb.sh)
# Wine 8 has no junctions (mklink /J fails), so the refusal of a reparse point itself is not
# seen here: a Unix symbolic link, which Wine shows as the file it leads to, stands in.
set -euo pipefail
windows=$(cd "${1:?usage: gui_session.sh WINDOWS_BUILD NATIVE_BUILD}" && pwd)
native=$(cd "${2:?usage: gui_session.sh WINDOWS_BUILD NATIVE_BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
game=$windows/app/windows/blockshift.exe
runner=$native/tools/run/blockshift-run
# Beside the build, not in it: the checks of the build's programs look at every .exe there.
work=$(dirname "$windows")/gui-session
rm -rf "$work"
mkdir -p "$work"
fail() { echo "gui-session: $*" >&2; exit 1; }
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"

play="$work/Spielstände Ωmega"
mkdir -p "$play" "$work/outside" "$work/run"
cp "$native"/art/*.vga "$play/"
cp "$native"/art/*.vga "$work/run/"
echo "not a save" >"$work/outside/victim"
ln -s "$work/outside/victim" "$play/trap.lv1"
win() { winepath -w "$1"; }

BLOCKSHIFT_END_CAPTURE="$(win "$work")\\recorded" wine "$game" --dir "$(win "$play")" \
  --record "$(win "$work")\\game.run" >"$work/game.out" 2>&1 &
pid=$!
find_window "no window"
# Shown with its first picture. Wine maps the X window a moment before its first paint
# reaches it, so what X shows is read until it lights up, for a second at most; that nothing
# black is ever painted first is the host's (its window shows with the first picture drawn).
lit=0
for _ in $(seq 20); do
  # The dump's header (and its colour map) lies in its first 8192 bytes; then pixels only.
  lit=$(xwd -silent -id "$wid" | tail -c +8193 | tr -d '\0' | wc -c)
  [ "$lit" -gt 0 ] && break
  sleep 0.05
done
[ "$lit" -gt 0 ] || fail "the window showed no picture"
xdotool windowfocus --sync "$wid"
sleep 0.3

key() { for k in "$@"; do xdotool key "$k"; sleep 0.2; done; }
key k; sleep 1.2                                    # the keyboard: the idle screen
key s; xdotool type --delay 110 mine; key Return; sleep 1
ls "$play"/[Mm][Ii][Nn][Ee].[Ll][Vv]1 >/dev/null 2>&1 || fail "no save file in '$play': $(ls "$play")"
key plus plus; sleep 0.5                            # the board changed
key l; xdotool type --delay 110 mine; key Return; sleep 1
key s; xdotool type --delay 110 trap; key Return; sleep 1
[ "$(cat "$work/outside/victim")" = "not a save" ] || fail "the save was written through a link"
# F10 goes to the game, then the card stands over it; the key that closes the card is the
# card's alone, and the card's own title hint is gone.
key F10; sleep 0.4; key x; sleep 0.4
[ "$(xdotool getwindowname "$wid")" = blockshift ] || fail "titled '$(xdotool getwindowname "$wid")' after the card"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $(( WIDTH * 3 / 4 )) $(( HEIGHT / 2 )) click 1
sleep 0.6
key F12; sleep 0.5
ls "$play"/blockshift-*.png >/dev/null 2>&1 || fail "no screenshot: $(xdotool getwindowname "$wid")"

"$work/close_window" "$wid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status when its window was closed: $(cat "$work/game.out")"
grep -qx quit "$work/game.run" || fail "the recording has no quit line: $(tail -2 "$work/game.run")"
grep -qix 'key f10' "$work/game.run" || fail "F10 did not reach the game"
! grep -qx 'key x' "$work/game.run" || fail "the key that closed the card reached the game"

# The recording on Linux: the same final state, picture and save.
{ cat "$work/game.run"; echo "state $work/run.json"; echo "shot $work/run.png"; } >"$work/run.run"
"$runner" --dir "$work/run" "$work/run.run" >"$work/run.out" || fail "blockshift-run failed"
cmp -s "$work/recorded.json" "$work/run.json" || fail "the replay's state differs"
cmp -s "$work/recorded.png" "$work/run.png" || fail "the replay's final picture differs"
cmp -s "$play"/mine.lv1 "$work/run/mine.lv1" || fail "the replay's save differs"
echo "gui-session: ok"
