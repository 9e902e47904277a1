#!/bin/sh
# The game opens the display it found, every time: a hundred quick starts, two at once, on an X
# server that resets whenever its last client leaves (as Xvfb and a bare X server do), each a
# replay that closes the window at once; none may say that there is no display.
#   tests/app/many_starts.sh GAME   (starts an X server of its own)
set -u
game=$1
# The sanitizer build's leak check knows what SDL's libraries leave behind (as in_xvfb.sh).
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../sdl" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
if [ "${2:-}" != --inside ]; then
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    # No -noreset: a reset is what a second connection, between the check for a display and
    # the window, ran into.
    first=$((100 + ($$ % 800) * 10 + 5))
    exec xvfb-run -a -n "$first" -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$game" --inside
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Its comments, a megabyte, take a moment to check between the check for a display and the
# window: the moment when, before, the display stood closed.
comment=$(head -c 3998 /dev/zero | tr '\0' x)
{
    for _ in $(seq 300); do echo "# $comment"; done
    printf 'wait 2\nquit\n'
} >"$work/quit.run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
failures=0
i=0
while [ "$i" -lt 50 ]; do
    i=$((i + 1))
    "$game" --dir "$work" --replay "$work/quit.run" >"$work/a.out" 2>&1 &
    a=$!
    "$game" --dir "$work" --replay "$work/quit.run" >"$work/b.out" 2>&1 &
    b=$!
    for who in a b; do
        eval "wait \$$who"
        status=$?
        if [ "$status" -ne 0 ]; then
            failures=$((failures + 1))
            echo "start $i$who: status $status: $(grep -v 'lacks qtiles' "$work/$who.out")"
        fi
    done
done
[ "$failures" -eq 0 ] || { echo "FAIL: $failures of 100 starts found no display"; exit 1; }
echo "ok: 100 starts, 2 at once, each opened its display"
