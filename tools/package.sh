#!/usr/bin/env bash
# Builds the Debian source and binary packages with dpkg-buildpackage, as a distribution builds
# them, from a copy of the source in OUT, so that nothing is written beside the source folder:
#   tools/package.sh OUT [JOBS] [COMMIT]
# Without COMMIT the copy holds the files git tracks, as they are in the work tree (changes not
# yet committed included); with COMMIT, that commit's files (git archive). Out of a git checkout
# (an unpacked source package) it copies the folder less its build folders.
# OUT then holds blockshift_VERSION.dsc and .tar.xz, blockshift_VERSION_ARCH.deb with its
# -dbgsym package, .buildinfo and .changes.
# DEB_BUILD_OPTIONS passes through (nocheck: without the build's tests).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: tools/package.sh OUT [JOBS] [COMMIT]}" && cd "$1" && pwd)
jobs=${2:-$(nproc)}
commit=${3:-}

if [ -n "$commit" ]; then
  version=$(git -C "$top" show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Version)
else
  version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
fi
arch=$(dpkg --print-architecture)
src=$out/blockshift-$version
rm -rf "$src" "$out"/blockshift_"$version"[._]* "$out"/blockshift-dbgsym_"$version"_*
mkdir -p "$src"
if [ -n "$commit" ]; then
  git -C "$top" archive "$commit" | tar -x -C "$src"
elif git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files that the work tree still has (one deleted but not yet committed is left out).
  (cd "$top" && git ls-files -z | while IFS= read -r -d '' f; do
     [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"
   done | tar --null -T - -c) | tar -x -C "$src"
else
  (cd "$top" && tar -c --exclude='./build*' --exclude=./node_modules --exclude='./obj-*' \
    --exclude=./debian/.debhelper --exclude=./debian/blockshift --exclude=./debian/tmp .) |
    tar -x -C "$src"
fi

# -us -uc: nothing is signed. -j: the compiler's and the tests' parallel jobs.
echo "Packaging $src (dpkg-buildpackage, log in $out/build.log)"
(cd "$src" && dpkg-buildpackage -us -uc -j"$jobs") >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed" >&2; exit 1; }
deb=$out/blockshift_${version}_${arch}.deb
[ -f "$deb" ] || { echo "package: no $deb" >&2; exit 1; }
echo "package: $deb"
