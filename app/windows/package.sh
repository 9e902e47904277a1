#!/usr/bin/env bash
# The Windows packages from a folder of what they hold, the same bytes from every build of one
# commit: every file's time is SOURCE_DATE_EPOCH, the zip's entries go in name order without
# extra fields or folder entries, and the installer is made from the same files in that order.
#   package.sh zip STAGE OUT.zip           STAGE's files under the folder name STAGE has
#   package.sh installer STAGE OUT.exe VERSION NSI
#   package.sh text IN OUT VERSION         a text file for Notepad: CR LF, @VERSION@ filled in
set -euo pipefail
kind=$1 stage=$2 out=$3
: "${SOURCE_DATE_EPOCH:=0}"
export TZ=UTC LC_ALL=C
[ "$kind" = text ] || find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
case $kind in
text)
  sed -e "s/@VERSION@/$4/g" -e 's/$/\r/' "$stage" >"$out"
  exit 0
  ;;
zip)
  rm -f "$out"
  out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
  cd "$(dirname "$stage")"
  top=$(basename "$stage")
  find "$top" -type f | sort | zip -q -X -D -9 "$out" -@
  ;;
installer)
  version=$4 nsi=$5
  list=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
  files=$stage/../files.nsh unfiles=$stage/../unfiles.nsh
  : >"$files"
  : >"$unfiles"
  while IFS= read -r f; do
    printf 'File "%s/%s"\n' "$stage" "$f" >>"$files"
    printf 'Delete "$INSTDIR\\%s"\n' "$f" >>"$unfiles"
  done <<<"$list"
  touch -d "@$SOURCE_DATE_EPOCH" "$files" "$unfiles"
  makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DSTAGE=$stage" "-DOUT=$out" "$nsi" >/dev/null
  ;;
*)
  echo "usage: package.sh zip|installer ..." >&2
  exit 2
  ;;
esac
