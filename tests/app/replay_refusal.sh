#!/bin/sh
# blockshift --replay refuses what is no recording before any window opens, saying why: a
# folder, a device, a line that is no command, a line too long to be one.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'wait 1\nfrobnicate\nwait 1\n' >"$dir/bad.run"
head -c 5000 /dev/zero | tr '\0' x >"$dir/long.run"
check() { # FILE MESSAGE
    "$game" --dir "$dir" --replay "$1" >"$dir/out.txt" 2>&1
    status=$?
    [ "$status" -eq 2 ] || fail "$1: status $status, not 2: $(cat "$dir/out.txt")"
    grep -qF "$2" "$dir/out.txt" || fail "$1: $(cat "$dir/out.txt")"
}
check "$dir" "$dir: is a folder"
check /dev/zero "/dev/zero: is not a regular file"
check "$dir/bad.run" "bad.run: line 2: unknown command 'frobnicate'"
check "$dir/long.run" "long.run: line 1 is too long (more than 4096 bytes)"
echo "ok"
