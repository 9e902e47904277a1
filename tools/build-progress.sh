#!/usr/bin/env bash
# Runs a build command and shows only how far it has come: one line counting its steps, in
# place on a terminal. Everything it prints goes into LOG, and is shown when it fails.
#   tools/build-progress.sh LOG COMMAND...
set -uo pipefail
shopt -s lastpipe
log=$1
shift
[ -t 1 ] && tty=1 || tty=0
last=
# Ninja's status lines begin "[done/total]"; "[0/N]" is only its check of the build files.
"$@" 2>&1 | tee "$log" | while IFS= read -r line; do
  if [[ $line =~ ^(\[[1-9][0-9]*/[0-9]+\]) ]]; then
    last=${BASH_REMATCH[1]}
    [ $tty -eq 1 ] && printf '\rbuilding %s' "$last"
  fi
done
status=${PIPESTATUS[0]}
if [ -n "$last" ]; then
  [ $tty -eq 1 ] && printf '\n' || echo "building $last"
fi
if [ "$status" -ne 0 ]; then
  grep -Ev '^\[[0-9]+/[0-9]+\]' "$log" >&2
  echo "the build failed; its whole output is in $log" >&2
  exit 1
fi
