#!/usr/bin/env bash
# The tree's floors, checked on every C++ file of the source folders:
# - no SDL, emscripten, POSIX or Windows header outside its host's folder (src/hosts/HOST/,
#   tests/HOST/), app/ and tools/; the tests of app/ (tests/app/) may use what app/ uses;
# - the game's folders include the game's folders and the PC model, never hosts/, script/, cli/
#   or app/;
# - src/pc/ includes only itself and the game's data types;
# - a host includes the PC model, the game's data types, hosts/common/ and itself, and the POSIX
#   hosts (headless, sdl) the POSIX file system too; never another host;
# - script/ and cli/ include no host.
#   tools/check-includes.sh [ROOT]   ROOT defaults to this checkout
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

posix='unistd|fcntl|dirent|termios|pthread|poll|signal|dlfcn|sys/[a-z_]+|sched|spawn|pwd|grp|glob|regex|semaphore|netdb|arpa/[a-z_]+|netinet/[a-z_]+'
windows='windows|winbase|winuser|wingdi|windef|winerror|winnt|winioctl|shlobj|shellapi|knownfolders|objbase|mmsystem|timeapi|dwmapi|shellscalingapi|commctrl|xinput|io|direct|tchar'
system_header="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]((SDL2?/)?SDL[^>\"]*|emscripten[^>\"]*|(${posix})\.h|(${windows})\.h)[>\"]"

files=$(find src tests bench art fuzz app tools -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
          -o -name '*.h' -o -name '*.hpp' \) 2>/dev/null | sort || true)

hits=$(printf '%s\n' "$files" |
  grep -Ev '^(src/hosts|tests)/(sdl|posix|web|headless|win32)/|^tests/app/|^app/|^tools/' |
  xargs -r grep -HnE "$system_header" || true)
failed=0
if [ -n "$hits" ]; then
  echo "Host headers included outside src/hosts/<host>/, app/ and tools/:"
  echo "$hits"
  failed=1
fi

game='data|core|display|input|records|state|game|pc'
# The project folders a file may include from ("FOLDER/..."), by where it lies.
allowed() {
  case "$1" in
    src/data/*|src/core/*|src/display/*|src/input/*|src/records/*|src/state/*|src/game/*)
      echo "$game" ;;
    src/pc/*) echo 'pc|data' ;;
    src/hosts/common/*) echo 'pc|data|hosts/common' ;;
    src/hosts/posix/*) echo 'pc|data|hosts/common|hosts/posix' ;;
    src/hosts/headless/*|src/hosts/sdl/*)
      local host=${1#src/hosts/}
      echo "pc|data|hosts/common|hosts/posix|hosts/${host%%/*}" ;;
    src/hosts/*/*)
      local host=${1#src/hosts/}
      echo "pc|data|hosts/common|hosts/${host%%/*}" ;;
    src/script/*) echo "$game|script" ;;
    src/cli/*) echo "$game|cli" ;;
    *) echo '' ;;
  esac
}

floors=""
for f in $files; do
  allow=$(allowed "$f")
  [ -n "$allow" ] || continue
  while IFS= read -r line; do
    inc=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${line#*:}")
    [[ "$inc" == */* ]] || continue # a header beside the file
    grep -qE "^(${allow})/" <<<"$inc" && continue
    # Only the project's own folders have floors; anything else is a library's.
    grep -qE '^(data|core|display|input|records|state|game|pc|hosts|script|cli|app|run|probe|art)/' \
      <<<"$inc" || continue
    floors+="$f:$line"$'\n'
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" || true)
done
if [ -n "$floors" ]; then
  echo "Includes below a folder's floor (see docs/development.md):"
  printf '%s' "$floors"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "include check: ok"
exit "$failed"
