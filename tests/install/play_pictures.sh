#!/usr/bin/env bash
# `make play-pictures`, the copy step of `make play`, on a fixture build folder of three small
# pictures: it copies what is missing or still as it copied it, and nothing else.
#   tests/install/play_pictures.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: play_pictures.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# This runs inside `make test`'s own make; the copy step must not join its job server.
unset MAKEFLAGS MFLAGS MAKELEVEL
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

art() { # VERSION: the fixture build's pictures, each naming its version
  mkdir -p "$work/build/art"
  for name in qtiles qwins qlevel1; do echo "$name built $1" >"$work/build/art/$name.vga"; done
}
play() { # DATA_DIR
  make --no-print-directory -C "$source" play-pictures BUILD="$work/build" DATA_DIR="$1" \
    >"$work/play.log" 2>&1 || fail "make play-pictures: $(cat "$work/play.log")"
}
expect() { # DATA_DIR NAME CONTENT WHY
  local got
  got=$(cat "$1/$2" 2>/dev/null || echo "(missing)")
  [ "$got" = "$3" ] || fail "$4: $2 holds \"$got\", not \"$3\""
}

# A folder that make play has filled, then the player changed, then a new build came.
data="$work/play folder"
art 1
play "$data"
for name in qtiles qwins qlevel1; do expect "$data" $name.vga "$name built 1" "first run"; done
echo "my own" >"$data/qwins.vga"
rm "$data/qlevel1.vga"
play "$data"
expect "$data" qwins.vga "my own" "a repainted picture, same build"
expect "$data" qlevel1.vga "qlevel1 built 1" "a deleted picture"
grep -q "Keeping qwins.vga" "$work/play.log" || fail "no word of the kept qwins.vga"
art 2
play "$data"
expect "$data" qtiles.vga "qtiles built 2" "a picture as copied, new build"
expect "$data" qlevel1.vga "qlevel1 built 2" "a picture copied again, new build"
expect "$data" qwins.vga "my own" "a repainted picture, new build"
art 3
play "$data"
expect "$data" qwins.vga "my own" "a repainted picture, next build"

# Pictures that make play never copied: the installed game's copy of the same build is taken
# over; a link and a name in other case (the game finds either) stay, and nothing is written
# through the link.
data=$work/other
mkdir -p "$data"
art 1
cp "$work/build/art/qtiles.vga" "$data/"
echo "outside" >"$work/outside.vga"
ln -s "$work/outside.vga" "$data/qlevel1.vga"
echo "upper case" >"$data/QWINS.VGA"
play "$data"
art 2
play "$data"
expect "$data" qtiles.vga "qtiles built 2" "a picture equal to the build's, new build"
[ -L "$data/qlevel1.vga" ] || fail "the link qlevel1.vga was replaced"
expect "$work" outside.vga "outside" "the file behind a link"
[ ! -e "$data/qwins.vga" ] || fail "qwins.vga was copied beside QWINS.VGA"
expect "$data" QWINS.VGA "upper case" "a picture named in upper case"
[ -z "$(cd "$data" && ls -A | grep -v -x -e qtiles.vga -e qlevel1.vga -e QWINS.VGA -e .make-play-pictures)" ] ||
  fail "stray files: $(ls -A "$data")"

[ $failures -eq 0 ] || exit 1
echo "play pictures: ok"
