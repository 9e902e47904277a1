#!/bin/sh
# blockshift --record refuses a name that is taken, before any window opens: a file keeps its
# bytes, and a symbolic link (even one to nowhere) is not written through.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'keep me\n' >"$dir/taken.run"
ln -s "$dir/elsewhere.run" "$dir/link.run"
for name in taken.run link.run; do
    "$game" --dir "$dir" --record "$dir/$name" >"$dir/out.txt" 2>&1
    status=$?
    [ "$status" -eq 2 ] || fail "$name: status $status, not 2"
    grep -q "exists already" "$dir/out.txt" || fail "$name: $(cat "$dir/out.txt")"
done
[ "$(cat "$dir/taken.run")" = "keep me" ] || fail "taken.run was changed"
[ ! -e "$dir/elsewhere.run" ] || fail "the link was written through"
echo "ok"
