#!/bin/sh
# blockshift --replay refuses what is no recording before any window opens, saying why: a
# folder, a device, a line that is no command, a line too long to be one. Only the first 4 MiB
# are checked before then: a bad line after them stops the replay when it reaches the line.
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

# 4.4 MB of comments at refresh 1, then the bad line: the window opens and the replay reads on.
comment=$(head -c 3998 /dev/zero | tr '\0' x)
{
    echo 'wait 1'
    for _ in $(seq 1100); do echo "# $comment"; done
    echo frobnicate
} >"$dir/huge.run"
"$game" --dir "$dir" --replay "$dir/huge.run" >"$dir/out.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "huge.run: status $status, not 0: $(cat "$dir/out.txt")"
grep -qF "blockshift: the replay stopped: line 1102: unknown command 'frobnicate'" "$dir/out.txt" ||
    fail "huge.run: $(cat "$dir/out.txt")"
echo "ok"
