#!/usr/bin/env bash
# Builds the Debian packages of the last commit twice with dpkg-buildpackage (tools/package.sh), in
# two folders of different names and lengths, one after the other, with different umasks, time
# zones and locales, and compares the two binary packages (and their debugging symbols) byte for
# byte; where they differ, diffoscope says how. The time stamps in a package are those of
# debian/changelog's newest entry (dpkg-buildpackage's SOURCE_DATE_EPOCH). The build's tests are
# left out (DEB_BUILD_OPTIONS=nocheck): they change nothing that is packaged.
#   tools/reproducible.sh [WORK] [JOBS]   WORK: the scratch folder (default build-reproducible)
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
work=$(mkdir -p "${1:-$top/build-reproducible}" && cd "${1:-$top/build-reproducible}" && pwd)
jobs=${2:-$(nproc)}
commit=$(git -C "$top" rev-parse HEAD)
rm -rf "$work/first" "$work/the-second-build"

build() { # FOLDER UMASK TZ LANG: the commit's packages, built there
  (
    umask "$2"
    export TZ=$3 LANG=$4 LC_ALL=$4 DEB_BUILD_OPTIONS=nocheck
    "$top/tools/package.sh" "$1" "$jobs" "$commit" >"$1.log" 2>&1 || { cat "$1.log" >&2; exit 1; }
  )
}

echo "Building $commit twice"
build "$work/first" 022 UTC C.UTF-8
build "$work/the-second-build" 002 Pacific/Kiritimati C
same=1
for one in "$work"/first/*.deb; do
  two=$work/the-second-build/${one##*/}
  if cmp -s "$one" "$two"; then
    echo "reproducible: ${one##*/} is the same in both, sha256 $(sha256sum <"$one" | cut -d' ' -f1)"
    continue
  fi
  same=0
  echo "reproducible: the two ${one##*/} differ" >&2
  "$top/tools/deps.sh" reproducible
  diffoscope --text "$work/diffoscope.txt" "$one" "$two" || true
  head -n 200 "$work/diffoscope.txt" >&2
  echo "(all of it in $work/diffoscope.txt)" >&2
done
[ $same -eq 1 ]
