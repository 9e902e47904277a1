# What the sessions of the Windows game under Wine in an X server share, sourced by them once
# `work` (their folder, made) and `fail` are set: a fresh Wine prefix of their own in
# $work/prefix, the game's process ($pid) ended with Wine's at the end, the helper that closes
# a window as a window manager does ($work/close_window), and the wait for the game's window.
# shellcheck shell=bash
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export LANG=C.UTF-8 # Wine reads the command line's and the folders' names as UTF-8
wineboot -i >/dev/null 2>&1
wineserver -w
cc -O2 -o "$work/close_window" "$(dirname "${BASH_SOURCE[0]}")/close_window.c" -lX11

wid=
# The game's window once Wine shows it, waited for after the game was started; MESSAGE when
# none comes.
find_window() { # MESSAGE
  wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name '^blockshift' 2>/dev/null | head -1) || true
    [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || fail "$1"
}
