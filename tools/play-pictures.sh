#!/usr/bin/env bash
# Copies the built pictures into the folder `make play` plays in, but only a picture that is
# missing there or still exactly what an earlier run copied: one the player has repainted (or
# replaced by a link, or saved under another case, which the game's DOS names also find) stays.
# What was copied is recorded, as SHA-256 sums, in RECORD inside the folder.
#   tools/play-pictures.sh ART_DIR DATA_DIR
set -euo pipefail
art=${1:?usage: tools/play-pictures.sh ART_DIR DATA_DIR}
data=${2:?usage: tools/play-pictures.sh ART_DIR DATA_DIR}
record=$data/.make-play-pictures
mkdir -p "$data"

# The sum an earlier run recorded for NAME, empty when none.
recorded() {
  [ -f "$record" ] || return 0
  awk -v name="$1" '$2 == name {print $1}' "$record"
}
sum() { sha256sum <"$1" | cut -d' ' -f1; }

new_record=$(mktemp "$data/.make-play-pictures.XXXXXX")
trap 'rm -f "$new_record" "$data"/.make-play-copy.*' EXIT
shopt -s nullglob
pictures=("$art"/*.vga)
[ ${#pictures[@]} -gt 0 ] || { echo "play-pictures.sh: no pictures in $art" >&2; exit 1; }
for picture in "${pictures[@]}"; do
  name=${picture##*/}
  target=$data/$name
  built=$(sum "$picture")
  # Any file of this name but for the case, as the game would find it.
  present=$(find "$data" -maxdepth 1 -iname "$name" -print -quit)
  if [ -z "$present" ]; then
    : # missing: copy
  elif [ "$present" != "$target" ] || [ -L "$target" ] || [ ! -f "$target" ]; then
    echo "Keeping ${present##*/}, which is not a picture make play copied"
    continue
  else
    have=$(sum "$target")
    if [ "$have" = "$built" ]; then
      echo "$built $name" >>"$new_record"
      continue
    fi
    if [ "$have" != "$(recorded "$name")" ]; then
      echo "Keeping $name, which has changed since make play copied it"
      continue
    fi
  fi
  # Whole or not at all: the copy takes the picture's name only once it is complete.
  partial=$(mktemp "$data/.make-play-copy.XXXXXX")
  cp "$picture" "$partial"
  chmod 644 "$partial"
  mv -f "$partial" "$target"
  echo "$built $name" >>"$new_record"
done
mv -f "$new_record" "$record"
