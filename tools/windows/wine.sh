#!/usr/bin/env bash
# Runs a Windows console program under Wine in a prefix of its own, made on first use: the
# cross build's emulator for its tests (CMAKE_CROSSCOMPILING_EMULATOR).
#   tools/windows/wine.sh PREFIX PROGRAM.exe [ARGUMENT...]
# No display is needed: DISPLAY is cleared, so Wine opens no window and asks X for nothing.
# Wine's own messages are off (WINEDEBUG=-all); the program's exit status is passed on.
set -euo pipefail
prefix=$1
shift
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
# Tests run in parallel: one of them makes the prefix, the others wait for it.
(
  flock 9
  if [ ! -f "$prefix/.made" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.made"
  fi
) 9>"$prefix.lock"
exec wine "$@"
