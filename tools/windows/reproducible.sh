#!/usr/bin/env bash
# Cross-builds the last commit twice for Windows, in two folders of different names and
# lengths, under different umasks, time zones and locales, and compares every program a player
# gets byte for byte (the PE headers carry no time stamp, the file names no build folder; the
# test programs, which name their source folder, are left out).
#   tools/windows/reproducible.sh [WORK] [JOBS]   WORK: the scratch folder
#                                                 (default build-windows/reproducible)
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mkdir -p "${1:-$top/build-windows/reproducible}" && cd "${1:-$top/build-windows/reproducible}" && pwd)
jobs=${2:-$(nproc)}
commit=$(git -C "$top" rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
rm -rf "$work/first" "$work/the-second-build"

build() { # FOLDER UMASK TZ LANG
  local src=$1/blockshift
  mkdir -p "$src"
  git -C "$top" archive "$commit" | tar -x -C "$src"
  (
    umask "$2"
    export TZ=$3 LANG=$4 LC_ALL=$4
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$1/configure.log"
    cmake --build "$src/build" -j "$jobs" >"$1/build.log" 2>&1 ||
      { tail -n 30 "$1/build.log"; exit 1; }
  )
}
build "$work/first" 022 UTC C.UTF-8
build "$work/the-second-build" 077 Pacific/Auckland C
failed=0 compared=0
cd "$work/first/blockshift/build"
while IFS= read -r -d '' exe; do
  compared=$((compared + 1))
  cmp -s "$exe" "$work/the-second-build/blockshift/build/$exe" || { echo "differs: $exe"; failed=1; }
done < <(find . -name '*.exe' -not -path './tests/*' -not -path './CMakeFiles/*' -print0)
[ "$compared" -gt 0 ] || { echo "no programs built"; exit 1; }
[ "$failed" -eq 0 ] && echo "reproducible: $compared programs identical in both builds"
exit "$failed"
