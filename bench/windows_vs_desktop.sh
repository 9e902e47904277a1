#!/usr/bin/env bash
# blockshift.exe under Wine beside the Linux desktop game, measured the same way
# (bench/measure.sh): the time from the start to the first picture in the window, and the CPU
# and wake-ups idle and with a move every 1.2 s; under Wine over the game's process and the
# Wine server's together, which does the window system's half of every call. Then the sizes
# of the Windows packages.
#   bench/windows_vs_desktop.sh BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS=3] [SECONDS=20]
# Without DISPLAY it runs itself under xvfb-run. Prints one line a measurement and the load
# average at the start of each round.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: windows_vs_desktop.sh BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS] [SECONDS]}" && pwd)
windows=$(cd "${2:?usage: windows_vs_desktop.sh BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS] [SECONDS]}" && pwd)
rounds=${3:-3}
seconds=${4:-20}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$0" "$build" "$windows" "$rounds" "$seconds"
fi
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
. "$here/measure.sh"
# Beside the build, not in it: the checks of the build's programs look at every .exe there.
work=$(dirname "$windows")/bench
rm -rf "$work"
mkdir -p "$work/game"
cp "$build"/art/*.vga "$work/game/"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export XDG_CONFIG_HOME=$work/config
wineboot -i >/dev/null 2>&1
wineserver -w
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT

# The processes of this prefix: the game's (its command line names blockshift.exe) and the
# Wine server's.
prefix_pids() { # PATTERN
  local p
  for p in $(pgrep -f "$1" || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}

# Starts PROGRAM and waits for its window to show a picture; `first` is the seconds that took.
start() { # desktop | wine
  local t0 w lit
  t0=$(date +%s.%N)
  if [ "$1" = desktop ]; then
    "$build/app/desktop/blockshift" --dir "$work/game" >/dev/null 2>&1 &
  else
    wine "$windows/app/windows/blockshift.exe" --dir "$(winepath -w "$work/game")" >/dev/null 2>&1 &
  fi
  pid=$!
  for _ in $(seq 2000); do
    w=$(xdotool search --onlyvisible --name '^blockshift' 2>/dev/null | head -1) || true
    if [ -n "$w" ]; then
      lit=$(xwd -silent -id "$w" 2>/dev/null | tail -c +8193 | tr -d '\0' | wc -c) || lit=0
      [ "$lit" -gt 0 ] && break
    fi
    sleep 0.01
  done
  win=$w
  first=$(echo "$(date +%s.%N) - $t0" | bc)
}

# The game's figures; under Wine also the game's process alone and the server's alone, whose
# wake-ups include every request of every process in the prefix (Wine's own too).
measure() { # desktop | wine
  local pids=() r g w
  start "$1"
  xdotool windowfocus --sync "$win"
  sleep 1
  xdotool key k
  sleep 2
  local game=$pid server=
  if [ "$1" = wine ]; then
    game=$(prefix_pids 'blockshift\.exe' | head -1)
    server=$(prefix_pids '^/usr/lib/wine/wineserver' | head -1)
  fi
  for state in idle play; do
    if [ "$state" = play ]; then xdotool key space; sleep 1; action="xdotool key Down" period=1.2
    else action=: period=1; fi
    if [ -n "$server" ]; then
      # Sampled one after the other: the game with the server, then each alone.
      r=$(sample "$seconds" "$period" "$action" $game $server)
      g=$(sample 6 "$period" "$action" $game)
      w=$(sample 6 "$period" "$action" $server)
      printf '%-8s %-4s CPU %5s %%  wake-ups/s %6s   (game process %s %% %s/s, wineserver %s %% %s/s)\n' \
        "$1" "$state" $r $g $w
    else
      r=$(sample "$seconds" "$period" "$action" $game)
      printf '%-8s %-4s CPU %5s %%  wake-ups/s %6s\n' "$1" "$state" $r
    fi
  done
  printf '%-8s first picture after %.2f s\n' "$1" "$first"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  [ "$1" = wine ] && wineserver -w
  sleep 0.5
}

for round in $(seq "$rounds"); do
  echo "round $round, load average $(load)"
  measure desktop
  measure wine
done
echo "end, load average $(load)"
for f in "$windows"/../blockshift-*-windows-x64.zip "$windows"/../blockshift-*-windows-x64-setup.exe; do
  [ -f "$f" ] && printf '%-45s %8d bytes\n' "$(basename "$f")" "$(stat -c %s "$f")"
done
