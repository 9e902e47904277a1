#!/usr/bin/env bash
# Plants links in a game's folder from the Linux side, where Wine cannot make them itself,
# runs the Windows test that saves under their names, and checks that nothing outside the
# folder changed: a link is refused or replaced, never written through.
#   tests/win32/planted_links.sh EMULATOR... TEST.exe
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "planted links: $*" >&2; exit 1; }
mkdir "$work/game" "$work/outside"
printf victim >"$work/outside/victim"
ln -s ../outside/victim "$work/game/file.lv1"
ln -s ../outside "$work/game/folder.lv1"
ln -s ../outside/made.png "$work/game/shot.png"
BLOCKSHIFT_PLANTED="$work/game" "$@" --gtest_filter=Win32Files.LinksPlantedFromLinuxAreNotWrittenThrough
[ "$(cat "$work/outside/victim")" = victim ] || fail "the file behind a link was written"
[ "$(ls -A "$work/outside")" = victim ] || fail "a file appeared outside: $(ls -A "$work/outside")"
[ -L "$work/game/folder.lv1" ] || fail "the link to a folder was replaced"
[ -L "$work/game/shot.png" ] || fail "the dangling link was replaced"
if [ ! -L "$work/game/file.lv1" ]; then
  # Replaced by the save: a file of its own with the save's bytes.
  [ -f "$work/game/file.lv1" ] && [ "$(stat -c %s "$work/game/file.lv1")" = 640 ] ||
    fail "the link to a file became neither the link nor the save"
fi
leftover=$(cd "$work/game" && ls -A | grep -v -x -e file.lv1 -e folder.lv1 -e shot.png || true)
[ -z "$leftover" ] || fail "files left in the game's folder: $leftover"
echo "planted links: ok (the link to a file was $([ -L "$work/game/file.lv1" ] && echo refused || echo replaced))"
