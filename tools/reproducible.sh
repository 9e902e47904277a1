#!/usr/bin/env bash
# Builds the Debian package of the last commit twice, in two folders of different names and
# lengths, one after the other, with different umasks, time zones and locales for the build, and
# compares the two packages byte for byte; where they differ, diffoscope says how.
#   tools/reproducible.sh [WORK] [JOBS]   WORK: the scratch folder (default build-reproducible)
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mkdir -p "${1:-$top/build-reproducible}" && cd "${1:-$top/build-reproducible}" && pwd)
jobs=${2:-$(nproc)}
commit=$(git -C "$top" rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
rm -rf "$work/first" "$work/the-second-build"

build() { # FOLDER UMASK TZ LANG: a fresh tree of the commit, configured, built and packaged there
  local src=$1/blockshift
  mkdir -p "$src"
  git -C "$top" archive "$commit" | tar -x -C "$src"
  (
    umask "$2"
    export TZ=$3 LANG=$4 LC_ALL=$4
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$1/configure.log"
    cmake --build "$src/build" -j "$jobs" >"$1/build.log" 2>&1 ||
      { tail -n 30 "$1/build.log"; exit 1; }
    # As `make package` makes it.
    umask 022
    cmake --build "$src/build" --target package >>"$1/build.log" 2>&1 ||
      { tail -n 30 "$1/build.log"; exit 1; }
  )
  ls "$src"/build/blockshift_*.deb
}

echo "Building $commit twice (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
one=$(build "$work/first" 022 UTC C.UTF-8)
two=$(build "$work/the-second-build" 002 Pacific/Kiritimati C)
if cmp -s "$one" "$two"; then
  echo "reproducible: the two packages are identical, sha256 $(sha256sum <"$one" | cut -d' ' -f1)"
  exit 0
fi
echo "reproducible: the two packages differ" >&2
"$top/tools/deps.sh" reproducible
diffoscope --text "$work/diffoscope.txt" "$one" "$two" || true
head -n 200 "$work/diffoscope.txt" >&2
echo "(all of it in $work/diffoscope.txt)" >&2
exit 1
