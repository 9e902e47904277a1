#!/usr/bin/env bash
# The Windows installer in a fresh Wine prefix: installed silently (/S) for the user without
# an administrator, the game started from the installed path plays in Saved Games\blockshift
# with the installed pictures, and the uninstaller (/S) leaves nothing of the programs, the
# Start menu entry or the uninstall entry, and keeps the saves.
#   tests/win32/installer_session.sh SETUP.exe   (inside an X server: tests/sdl/in_xvfb.sh)
set -euo pipefail
setup=$(cd "$(dirname "${1:?usage: installer_session.sh SETUP.exe}")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$setup")/installer-session
rm -rf "$work"
mkdir -p "$work"
fail() { echo "installer-session: $*" >&2; exit 1; }
# shellcheck source=wine_session.sh
. "$here/wine_session.sh"
user=$WINEPREFIX/drive_c/users/$(id -un)
before=$(cd "$WINEPREFIX" && find . | sort)

wine "$setup" /S
wineserver -w
installed=$user/AppData/Local/Programs/blockshift
[ -f "$installed/blockshift.exe" ] || fail "nothing installed in $installed: $(ls "$user/AppData/Local/Programs" 2>&1)"
for f in qtiles.vga qwins.vga LICENSE.txt README.txt uninstall.exe; do
  [ -f "$installed/$f" ] || fail "$f not installed"
done
menu=$(find "$user" -name 'blockshift.lnk' | head -1)
[ -n "$menu" ] || fail "no Start menu entry"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\blockshift' >/dev/null 2>&1 ||
  fail "no entry in Add or remove programs"

# From the installed path, with no --dir: the per-user folder, filled from the installed pictures.
wine "$(winepath -w "$installed/blockshift.exe")" >"$work/game.out" 2>&1 &
pid=$!
find_window "the installed game opened no window"
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool key k; sleep 1.2
xdotool key s; sleep 0.2; xdotool type --delay 110 kept; xdotool key Return; sleep 1
"$work/close_window" "$wid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the installed game ended with status $status"
saves=$user/Saved\ Games/blockshift
[ -f "$saves/kept.lv1" ] || fail "no save in Saved Games\\blockshift: $(ls "$saves" 2>&1)"
[ -f "$saves/qtiles.vga" ] || fail "the pictures were not copied to the saves' folder"

wine "$(winepath -w "$installed/uninstall.exe")" /S
wineserver -w
sleep 1
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(ls -A "$installed")"
[ ! -e "$menu" ] || fail "the uninstaller left the Start menu entry"
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\blockshift' >/dev/null 2>&1 ||
  fail "the uninstaller left its entry in Add or remove programs"
[ -f "$saves/kept.lv1" ] || fail "the uninstaller removed the saves"
# Nothing else of the programs: what is new in the prefix is the saves' folder, the window's
# settings, what Wine keeps of its own (its registry files and caches), and the temporary
# folder, where the uninstaller runs from a copy of itself that Windows removes at the next start.
left=$(cd "$WINEPREFIX" && find . | sort | comm -13 <(echo "$before") - |
  grep -v -e '^\./[a-z]*\.reg$' -e '/Saved Games' -e '/AppData/Roaming/blockshift' \
          -e '/Temp$' -e '/Temp/' -e '/windows/' -e '\.update-timestamp$' || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
echo "installer-session: ok"
