#!/bin/sh
# Without a display blockshift says so in one line and exits 1 before it makes or fills any
# folder: the per-user folders stay as they were.
set -u
game=$1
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
rm -f "$home.out"
echo "ok"
