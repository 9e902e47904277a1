#!/bin/sh
# Runs one desktop-host test in an X server of its own.
set -eu
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;; # listing the tests opens no window
esac
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
# The X11 client library and the GL drivers keep some allocations for the life of the process.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
# xvfb-run -a takes the first free display from -n on; runs in parallel start apart so that
# they do not race for the same one.
start=$(( 100 + ($$ % 800) * 10 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1920x1200x24 -nolisten tcp" "$@"
