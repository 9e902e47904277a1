#!/usr/bin/env bash
# `make install` and `make uninstall` of a built build folder:
#   tools/install.sh install BUILD PREFIX     cmake --install into $DESTDIR$PREFIX
#   tools/install.sh uninstall BUILD PREFIX   removes what that put in place
# The install keeps, in a folder of BUILD/installed/ named after $DESTDIR$PREFIX, CMake's list of
# the files it installed (install_manifest.txt, which names them without DESTDIR) and the folders
# it had to make; another `cmake --install` of the build (the install test's, into a scratch
# folder) rewrites CMake's own list but not this one. The uninstall removes those files and then those folders that are left
# empty, deepest first; a folder that was there before the install stays, and so does a file
# that someone else put into one of the install's folders.
set -euo pipefail
usage() {
  echo "usage: tools/install.sh install|uninstall BUILD PREFIX" >&2
  exit 2
}
[ $# -eq 3 ] || usage
verb=$1
build=$(cd "$2" && pwd)
prefix=$3
destdir=${DESTDIR:-}
record=$build/installed/$(printf '%s' "$destdir$prefix" | sha256sum | cut -c1-16)

case $verb in
install)
  # The folders the install makes, found by installing into an empty scratch folder first.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
  made=$(cd "$scratch" && find . -mindepth 1 -type d | sed 's|^\.||' | while IFS= read -r dir; do
    [ -d "$destdir$dir" ] || printf '%s\n' "$dir"
  done | LC_ALL=C sort -r)
  cmake --install "$build" --prefix "$prefix"
  mkdir -p "$record"
  cp "$build/install_manifest.txt" "$record/files"
  # A second install into the same place makes no folder, and must not forget those of the first.
  { [ ! -f "$record/folders" ] || cat "$record/folders"; [ -z "$made" ] || printf '%s\n' "$made"; } |
    LC_ALL=C sort -ru >"$record/folders.new"
  mv "$record/folders.new" "$record/folders"
  ;;
uninstall)
  [ -f "$record/files" ] ||
    { echo "uninstall: nothing of $build is installed in '$destdir$prefix'" >&2; exit 1; }
  # CMake ends its list without a newline.
  while IFS= read -r file || [ -n "$file" ]; do
    case $file in
      /*) ;;
      *) echo "uninstall: $record/files names '$file', not an absolute path" >&2; exit 1 ;;
    esac
    if [ -f "$destdir$file" ] || [ -L "$destdir$file" ]; then
      echo "-- Removing: $destdir$file"
      rm -f -- "$destdir$file"
    fi
  done <"$record/files"
  while IFS= read -r dir; do
    [ -d "$destdir$dir" ] || continue
    rmdir -- "$destdir$dir" 2>/dev/null || echo "-- Keeping $destdir$dir: not empty"
  done <"$record/folders"
  rm -rf "$record"
  rmdir "$build/installed" 2>/dev/null || true
  ;;
*) usage ;;
esac
