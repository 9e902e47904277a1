#!/bin/sh
# Runs one desktop-host test in an X server of its own.
set -eu
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;; # listing the tests opens no window
esac
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
# -noreset: the server would otherwise restart when a test closes its last window and refuse
# the next one meanwhile. -a takes the first free display from -n on; parallel runs start far
# apart so that they do not race for the same one.
start=$(( 100 + ($$ % 800) * 10 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1920x1200x24 -nolisten tcp -noreset" "$@"
