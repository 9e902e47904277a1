#!/usr/bin/env bash
# Renders the art's contact sheet, to be looked at: every picture three times enlarged, and the
# screens the game composes on every level (idle, in play, mid-slide, paused, every dialog, in
# play as seen with each common colour-vision deficiency) and at start-up, at 1x and 3x.
#   tools/art-sheet.sh OUTDIR [BUILD]   BUILD is a configured build folder (default: build)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/art-sheet.sh OUTDIR [BUILD]" >&2; exit 2; }
out=$1
build=${2:-build}
cmake --build "$build" -j 4 --target blockshift-artgen blockshift-screens
mkdir -p "$out"
"$build/tools/artgen/blockshift-artgen" "$out/files" --preview "$out/pictures"
BLOCKSHIFT_ART_DIR="$out/files" BLOCKSHIFT_SCREENS_DIR="$out/screens" \
  "$build/tools/screens/blockshift-screens"
echo "contact sheet in $out/pictures and $out/screens"
