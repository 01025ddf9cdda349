#!/bin/bash
# The real program in a real window, on a private X server (Xvfb):
#   smoke.sh show-and-close ZORBLIX DATA  - it opens its window, draws the opening, and
#                                           ends with status 0 within a second of Alt+F4
#   smoke.sh sigterm ZORBLIX DATA         - the same for SIGTERM
#   smoke.sh window-destroyed ZORBLIX DATA - the same when its window is destroyed from outside
#   smoke.sh keys ZORBLIX DATA            - keys held on the keyboard reach the game's input
#                                           states (seen in a demo recorded of the run)
#   smoke.sh no-display ZORBLIX           - without a display it says so and fails
set -u
mode=$1
game=$2
data=${3:-}
work=$(mktemp -d)
xvfb_pid=
game_pid=

fail() {
  echo "FAIL: $*"
  [ -s "$work/stderr" ] && { echo "--- the program's stderr:"; cat "$work/stderr"; }
  exit 1
}

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# In the sanitizer build the leak check at exit takes longer than the second
# the program has to end in, and would mostly find the X11 and sound
# libraries' own memory; the game's leaks are the unit tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No sound card is needed: SDL's dummy device takes the sound where none exists.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

if [ "$mode" = no-display ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" --window >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ "$status" -ne 0 ] || fail "status 0 without a display"
  grep -q "no display" "$work/stderr" || fail "no clear message without a display"
  echo "PASS: status $status, $(cat "$work/stderr")"
  exit 0
fi

# A private X server on a free display number, which it tells us itself.
# -noreset: the server must not restart each time its last client (xdotool,
# import) goes, or the game could find it restarting.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

cd "$data" || fail "no data folder $data"
# Every run records a demo, which must be complete however the program ends.
"$game" --window --record "$work/keys.demo" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!

# Wait for the window, then for a picture on the screen (the opening's first
# frames may still be black).
window=
for _ in $(seq 100); do
  window=$(timeout 5 xdotool search --name "^Zorblix - Veltrano 2000\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended before its window opened"
  sleep 0.1
done
[ -n "$window" ] || fail "no window captioned \"Zorblix - Veltrano 2000\" within 10 s"

if [ "$mode" = show-and-close ]; then
  drawn=
  for _ in $(seq 40); do
    timeout 5 import -window root "$work/screen.png" 2>/dev/null
    max=$(convert "$work/screen.png" -format '%[max]' info: 2>/dev/null)
    if [ -n "$max" ] && [ "$max" != 0 ]; then drawn=yes; break; fi
    sleep 0.25
  done
  [ -n "$drawn" ] || fail "the screen stayed black for 10 s"
fi

# Holds a key long enough for the game's polls to see it: it reads the
# keys as they stand, not as they were typed.
hold() {
  timeout 5 xdotool keydown "$1" 2>/dev/null
  sleep 0.4
  timeout 5 xdotool keyup "$1" 2>/dev/null
  sleep 0.2
}

if [ "$mode" = keys ]; then
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  # The numeric pad's arrows (NumLock is off) are the pad's 8 and 2; the story takes Esc.
  hold KP_Up
  hold KP_Down
  hold Escape
fi

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
case $mode in
  show-and-close | keys)
    timeout 5 xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null
    ;;
  sigterm)
    kill -TERM "$game_pid"
    ;;
  window-destroyed)
    timeout 5 xdotool windowclose "$window" 2>/dev/null
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
asked=$(now_ms)

# It must be gone within a second, with status 0.
ended=
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || { ended=$(now_ms); break; }
  sleep 0.01
done
[ -n "$ended" ] || fail "still running 1 s after being asked to close ($mode)"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "status $status after $mode"
[ "$(tail -n 1 "$work/keys.demo")" = end ] || fail "the demo was left unfinished after $mode: $(tail -n 3 "$work/keys.demo")"
"$game" --timedemo "$work/keys.demo" >"$work/timedemo" 2>&1 || fail "the recorded demo does not play back: $(cat "$work/timedemo")"
if [ "$mode" = keys ]; then
  for state in KeyUp KeyDown KeyEscape; do
    grep -q "$state" "$work/keys.demo" || fail "$state never seen; the recorded polls: $(cat "$work/keys.demo")"
  done
fi
echo "PASS: $mode, status 0 after $((ended - asked)) ms"
