#!/usr/bin/env bash
# Makes the seed corpora of fuzz/corpus/ with the project's own tools: the built pictures,
# saves written by the scripted runner, the scene scripts, and inputs of the key and game
# targets made from them.   fuzz/make-corpus.sh [FUZZ_BUILD]   (default build-fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-fuzz}" && pwd)"
corpus="$root/fuzz/corpus"
run="$build/tools/run/blockshift-run"
seed="$build/fuzz/blockshift-fuzz-seed"
cmake --build "$build" --target fuzz_targets blockshift-run >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# pictures: a byte for the picture it replaces, a byte for the level and line drawn, the file.
mkdir -p "$corpus/pictures"
{ printf '\000\005'; cat "$build/art/qtiles.vga"; } >"$corpus/pictures/tiles"
{ printf '\003\007'; cat "$build/art/qlevel2.vga"; } >"$corpus/pictures/level2"
{ printf '\001\002'; head -c 12345 "$build/art/qwins.vga"; } >"$corpus/pictures/wins-short"

# saves: one saved on each level, and one cut after the board.
mkdir -p "$corpus/saves"
cp "$build"/art/*.vga "$work/"
for level in 1 2 3 4; do
  printf 'key k\nwait 70\nkey f%s\nwait 40\nkey s\nwait 10\ntype mine\nkey enter\nwait 30\n' \
    "$level" | (cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$run" --dir "$work" - >/dev/null)
  # The target picks the level from the length: 640 + level - 1 bytes.
  { cat "$work/mine.lv$level"; head -c $((level - 1)) /dev/zero; } >"$corpus/saves/level$level"
done
head -c 400 "$work/mine.lv1" >"$corpus/saves/board-only"

# imports: a piece size, a size as a double's bytes (little-endian), a file name, a 0, a script.
mkdir -p "$corpus/imports"
printf '\017\000\000\000\000\000\000\204\100mine.lv1\000key m\nwait 110\nclick 79 101\nwait 5\n' \
  >"$corpus/imports/save"
printf '\000\000\000\000\000\000\000\204\100MOUSE.LV4\000# blockshift 1 recording; devices: keyboard; started\nwait 3 ticks\nkey k\n' \
  >"$corpus/imports/save-upper"
printf '\377\000\000\000\050\000\000\360\101big.lv2\000wait 1\nmove 400 1\n' >"$corpus/imports/huge"
printf '\006\000\000\000\000\000\370\203\100a.lv3\000skip 2\nwait 1\ntype hello\nkey enter\nwait 1 tick\nmove 3' \
  >"$corpus/imports/cut"

# script: the scene scripts.
mkdir -p "$corpus/script"
cp "$root"/tests/scenes/scripts/*.run "$corpus/script/"

# game: the scene scripts as event streams.
mkdir -p "$corpus/game"
for s in "$root"/tests/scenes/scripts/*.run; do
  ASAN_OPTIONS=detect_leaks=0 "$seed" "$s" "$corpus/game/$(basename "$s" .run)"
done

# game: longer sessions, scene streams one after another (the device byte of the first only),
# so that inputs start beyond the 64 bytes no single scene needs.
join() {
  local out=$1 first=$2; shift 2
  { cat "$corpus/game/$first"; for s in "$@"; do tail -c +2 "$corpus/game/$s"; done; } |
    head -c 500 >"$corpus/game/$out"
}
join long-mouse-session mouse_solve match_player2 band_move match_stop pause level_change \
  mouse_hold stale_click scramble_zero
join long-keyboard-session keyboard_solve save_load practice stop_rescramble match_timeout \
  restart-after-stop quit
join long-no-mouse-session device_none keyboard_solve band_move level_change match_player2

# keys: key down (scan code, modifiers, layout letter), key up, text, resync, pause (ticks).
mkdir -p "$corpus/keys"
byte() { for b in "$@"; do printf "\\$(printf '%03o' "$b")"; done; }
k() { byte 0 "$1" $(($2 & 255)) $(($2 >> 8)) "$3"; }
up() { byte 2 "$1" $(($2 & 255)) $(($2 >> 8)) "$3"; }
text() { byte 3 "${#1}"; printf '%s' "$1"; }
pause() { printf '\005\003'; }
{ for c in m i n e; do k $((4 + $(printf '%d' "'$c") - 97)) 0 $(printf '%d' "'$c"); text "$c"; pause; done
  k 40 0 0; pause; } >"$corpus/keys/type-name"
{ k 225 1 0; k 82 1 0; pause; up 82 1 0; up 225 0 0; k 79 2 0; pause; } >"$corpus/keys/shift-cursor"
{ k 68 0 0; k 69 0 0; k 40 256 0; k 72 64 0; k 6 64 99; pause; } >"$corpus/keys/host-keys"
{ k 8 0 0; printf '\003\002\303\251'; k 4 0 97; printf '\003\002\316\261'; pause
  k 87 4096 0; text "+"; k 57 8192 0; pause; } >"$corpus/keys/layouts"
# png: the files of fuzz/corpus/png/ stay as they are: small PNGs of every colour type, depth,
# filter and interlace, made once by hand with zlib, as no tool of the project writes them.
echo "seed corpora written to $corpus"
