#!/bin/sh
# Without a display blockshift says so in one line, with the reason when DISPLAY names one it
# cannot open, and exits 1 before it makes or fills any folder: the per-user folders stay as
# they were.
set -u
game=$1
# The sanitizer build's leak check knows what SDL's libraries leave behind (as in_xvfb.sh).
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../sdl" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for args in "" "--dir $home" "--record $home/new.run"; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR -u XDG_DATA_HOME \
        -u XDG_CONFIG_HOME HOME="$home" "$game" $args >"$home.out" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "'$args': status $status, not 1"
    [ "$(cat "$home.out")" = "blockshift: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)" ] ||
        fail "'$args' said: $(cat "$home.out")"
    [ -z "$(ls -A "$home")" ] || fail "'$args' made $(cd "$home" && find . -mindepth 1 | head -3)"
done

# A DISPLAY that names no display that can be opened: the system's reason, not SDL's "x11 not
# available".
dead=9000
while [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done
for case in ":$dead|the X display ':$dead' has no server (/tmp/.X11-unix/X$dead: No such file or directory)" \
    "unix:$dead.0|the X display 'unix:$dead.0' has no server (/tmp/.X11-unix/X$dead: No such file or directory)" \
    "nonsense|DISPLAY='nonsense' names no X display (HOST:NUMBER)"; do
    display=${case%%|*}
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
        DISPLAY="$display" "$game" >"$home.out" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "DISPLAY=$display: status $status, not 1"
    [ "$(cat "$home.out")" = "blockshift: no display to open a window on: ${case#*|}" ] ||
        fail "DISPLAY=$display said: $(cat "$home.out")"
    [ -z "$(ls -A "$home")" ] || fail "DISPLAY=$display made $(cd "$home" && find . -mindepth 1 | head -3)"
done
rm -f "$home.out"
echo "ok"
