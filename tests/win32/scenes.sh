#!/usr/bin/env bash
# Plays every scene script with two runners and compares what they leave behind byte for byte:
# the dumps, the states, the saves, and a PNG shot beside every dump (the same picture through
# the PNG writer). For the Windows runner under Wine against the Linux one.
#   tests/win32/scenes.sh WORK ART SCRIPTS RUNNER_A -- RUNNER_B...
# Each runner is a command (an emulator and its arguments may come first); ART holds the
# pictures, SCRIPTS the scene scripts and the files they need.
set -euo pipefail
work=$1 art=$2 scripts=$3
shift 3
a=()
while [ "$1" != -- ]; do a+=("$1"); shift; done
shift
b=("$@")
rm -rf "$work"
mkdir -p "$work"
failed=0 played=0
for script in "$scripts"/*.run; do
  name=$(basename "$script" .run)
  options=()
  head -n 1 "$script" | grep -q -- --no-mouse && options+=(--no-mouse)
  for side in a b; do
    dir=$work/$name/$side
    mkdir -p "$dir"
    cp "$art"/*.vga "$dir"/
    find "$scripts" -maxdepth 1 -type f ! -name '*.run' -exec cp {} "$dir"/ \;
    sed -E 's/^dump ([^ ]+)\.raw$/&\nshot \1.png/' "$script" >"$dir/play.script"
  done
  (cd "$work/$name/a" && "${a[@]}" "${options[@]}" play.script >../a.out 2>&1) || true
  (cd "$work/$name/b" && "${b[@]}" "${options[@]}" play.script >../b.out 2>&1) || true
  played=$((played + 1))
  # Both played the script to its end, not failed alike.
  if ! grep -qE '^(exit [0-9]+|running) at refresh' "$work/$name/a.out"; then
    echo "FAILED $name: the first runner did not play it:"
    cat "$work/$name/a.out"
    failed=$((failed + 1))
    continue
  fi
  # Line ends aside: a console program under Wine may end its lines with CR LF.
  if ! diff <(tr -d '\r' <"$work/$name/a.out") <(tr -d '\r' <"$work/$name/b.out") >/dev/null ||
     ! diff -r "$work/$name/a" "$work/$name/b" >/dev/null; then
    echo "FAILED $name:"
    diff <(tr -d '\r' <"$work/$name/a.out") <(tr -d '\r' <"$work/$name/b.out") || true
    diff -r "$work/$name/a" "$work/$name/b" || true
    failed=$((failed + 1))
  fi
done
echo "$((played - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$played" -gt 0 ]
