#!/bin/sh
# Runs one desktop-host test in an X server of its own.
set -eu
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;; # listing the tests opens no window
esac
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
# No leak check here: Mesa's GL driver, which SDL loads and unloads with each window, leaves
# blocks that only its own (by then unloaded) globals pointed to, so LeakSanitizer reports
# them and cannot match a suppression against a library that is gone.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# -noreset: the server would otherwise restart when a test closes its last window and refuse
# the next one meanwhile. -a takes the first free display from -n on; parallel runs start far
# apart so that they do not race for the same one.
start=$(( 100 + ($$ % 800) * 10 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1920x1200x24 -nolisten tcp -noreset" "$@"
