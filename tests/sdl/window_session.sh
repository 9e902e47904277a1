# What the desktop game's window sessions share, sourced by them after `game` and `pictures`
# are set: a folder of their own ($work, removed at the end with the game and, when a session
# starts one, the window manager $wm), the window's settings kept there ($settings), a play
# folder with the pictures ($work/play), and the steps every session takes with the window.
# shellcheck shell=bash
work=$(mktemp -d)
pid=
wm=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; wait; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/blockshift/window
mkdir -p "$work/play"
cp "$pictures"/*.vga "$work/play/"

fail() { echo "FAIL: $*" >&2; exit 1; }

wid=
# The game's window, waited for after it was started (its process in $pid).
find_window() {
  wid=
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^blockshift' 2>/dev/null | head -1) || true
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
}
stop() { # the window's closing, as the window system's close button gives it
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "$X $Y $WIDTH $HEIGHT"
}
