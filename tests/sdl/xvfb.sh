# Sourced by the scripts that run the real program under a private X server:
# common.sh, and start_xvfb, start_wm and what the tests ask of the window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# A private X server on a free display number, which it tells us itself.
# -noreset: the server must not restart each time its last client (xdotool,
# import) goes, or the game could find it restarting.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until '[ -s "$work/display" ]' "" "Xvfb did not start (SMOKE_KEEP=DIR keeps its log)" any
  export DISPLAY=":$(cat "$work/display")"
}

# A small window manager: full screen and dragging a window are its business.
start_wm() {
  evilwm >/dev/null 2>"$work/wm.log" &
  wm_pid=$!
  # It has taken the screen when it names itself on the root window.
  wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' "" \
    "the window manager did not start (SMOKE_KEEP=DIR keeps its log)" any
  kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start: $(cat "$work/wm.log")"
}

# Waits for the game's window; its id in $window.
wait_for_window() {
  window=
  wait_until 'window=$(timeout 5 xdotool search --name "^Zorblix - Veltrano 2000\$" 2>/dev/null | head -n 1); [ -n "$window" ]' \
    "" "no window captioned \"Zorblix - Veltrano 2000\""
}

# Gives the window the keyboard, and waits until it has it.
take_focus() {
  wait_until 'timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null; [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$window" ]' \
    "" "the window never got the keyboard"
}

# The window's size as WxH, and whether it is the size given.
size() { timeout 5 xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
has_size() { [ "$(size)" = "$1" ]; }
# Waits for the window to take the size asked for.
expect_size() { wait_until "has_size $1" "" "$2: the window never took the size $1"; }

# A screenshot of the window as NAME.png in the work folder.
shot() { timeout 5 import -window "$window" "$work/$1.png" 2>/dev/null; }

# How many polls the game has seen the state in, by the demo it records
# (keys.demo in the work folder, unless $recorded names another; the demo
# is written a run at a time, as soon as the state changes).
polls_with() { awk -v s="$1" '$2 ~ ("(^|[+])" s "($|[+])") { n += $1 } END { print n + 0 }' "${recorded:-$work/keys.demo}"; }

# Taps a key and waits until the game has seen it at a poll and let it go
# again: the game reads the keys as they stand, and a tap is kept for the
# next poll however short it was. A tap made before the game's very first
# poll is lost, so one not seen for a while is made again (a second one
# seen is harmless for the keys tapped here: Esc and Enter before play, arrows,
# F1; F5's taps are counted by the polls that saw them).
tap() {
  local state=$2 before until=$(($(now_ms) + Deadline * 1000))
  before=$(polls_with "$state")
  while [ "$(polls_with "$state")" -le "$before" ]; do
    [ "$(now_ms)" -lt "$until" ] || fail "the game never saw $1 as $state (waited $Deadline s)"
    kill -0 "$game_pid" 2>/dev/null || fail "ended while waiting for $1 to be seen"
    timeout 5 xdotool key "$1" 2>/dev/null
    for _ in $(seq 100); do
      [ "$(polls_with "$state")" -gt "$before" ] && break
      sleep 0.1
    done
  done
}

# Esc ends the story, Esc again the opening (once more in case the story
# took the second); the banner turns, and the menu waits.
to_menu() {
  tap Escape KeyEscape
  tap Escape KeyEscape
  tap Escape KeyEscape
}
