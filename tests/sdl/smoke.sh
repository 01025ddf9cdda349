#!/bin/bash
# The real program in a real window, on a private X server (Xvfb):
#   smoke.sh show-and-close ZORBLIX DATA  - it opens its window, draws the opening, and
#                                           ends with status 0 within a second of Alt+F4
#   smoke.sh sigterm ZORBLIX DATA         - the same for SIGTERM, SIGHUP (the terminal
#   smoke.sh sighup|sigquit ZORBLIX DATA    closing) and SIGQUIT
#   smoke.sh window-destroyed ZORBLIX DATA - the same when its window is destroyed from outside
#   smoke.sh keys ZORBLIX DATA            - keys held on the keyboard reach the game's input
#                                           states (seen in a demo recorded of the run)
#   smoke.sh alt-enter ZORBLIX DATA       - in the title menu Alt+Enter turns the window into the
#                                           full screen and back, and never reaches the game as Enter;
#                                           the settings file keeps the change, and a broken line in it
#                                           is reported while the game starts
#   smoke.sh pause ZORBLIX DATA           - P in play shows the pause sign and freezes the game; P
#                                           again goes on; the demo recorded plays the same game
#   smoke.sh volume ZORBLIX DATA          - the volume keys show a bar for a moment and the settings
#                                           file keeps the volumes
#   smoke.sh screenshot ZORBLIX DATA      - PrintScreen saves a PNG of 1280 x 960 in the pictures folder
#   smoke.sh no-display ZORBLIX           - without a display it says so and fails
#   smoke.sh mix ZORBLIX DATA DEMO         - the sound mix, caught by SDL's disk sound driver over
#                                           the start of the story and a stretch of DEMO's play,
#                                           has headroom, and the story's music is clearly heard
set -u
mode=$1
game=$2
data=${3:-}
demo=${4:-}
source "$(dirname "$0")/xvfb.sh"

# No sound card is needed: SDL's dummy device takes the sound where none exists.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The player's own settings and pictures stay out of the tests.
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
settings="$XDG_CONFIG_HOME/zorblix/settings.conf"
if [ "$mode" = alt-enter ]; then
  mkdir -p "$(dirname "$settings")"
  printf '# mine\nscale = 99\n' >"$settings"
fi

if [ "$mode" = no-display ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$game" --window >"$work/stdout" 2>"$work/stderr"
  status=$?
  [ "$status" -ne 0 ] || fail "status 0 without a display"
  grep -q "no display" "$work/stderr" || fail "no clear message without a display"
  echo "PASS: status $status, $(cat "$work/stderr")"
  exit 0
fi

start_xvfb
# Full screen is the window manager's business: Alt+Enter is tried under a small one.
wm_pid=
if [ "$mode" = alt-enter ]; then
  evilwm >/dev/null 2>"$work/wm.log" &
  wm_pid=$!
  sleep 0.5
  kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start: $(cat "$work/wm.log")"
fi

cd "$data" || fail "no data folder $data"

# The mix as the disk driver writes it: 44.1 kHz, 16-bit, stereo.
raw() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$@"; }
# The first figure (for both channels) of one line of sox's stats ("Pk lev dB",
# "RMS lev dB", "Length s") for the file and effects given.
level() {
  local what=$1
  shift
  raw "$@" stats 2>&1 | awk -v what="$what" 'index($0, what) == 1 { $0 = substr($0, length(what) + 1); print $1 }'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

if [ "$mode" = mix ]; then
  # Plays the demo given for at most the seconds given, with the disk driver
  # taking the sound; the status wanted is 0, or 124 when SIGTERM is to end it.
  listen() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" timeout -s TERM "$3" "$game" --window --play "$2" \
      >"$work/stdout" 2>"$work/stderr"
    local status=$?
    [ "$status" -eq "$4" ] || fail "the program ended with status $status playing $2, not $4"
  }
  header() { grep -E '^(zorblix-demo|seed|tick-ms) ' "$demo"; }

  # The story: 22 s of it, the keys untouched, ended by SIGTERM.
  { header && echo "1000000 -" && echo end; } >"$work/story.demo"
  listen story "$work/story.demo" 22 124
  # Its music over 16 s from the first note (the start is its quietest part).
  heard=(-n silence 1 0.01 -50d trim 0 16)
  length=$(level "Length s" "$work/story.raw" "${heard[@]}")
  below 15.9 "$length" || fail "only $length s of the story's music were written"
  story=$(level "RMS lev dB" "$work/story.raw" "${heard[@]}")

  # Play: the demo from its start, which skips the story with Esc and starts
  # a game with Enter, for 1300 polls (20 s at 64 a second); the program ends
  # when they run out.
  { header && grep -E '^[0-9]+ ' "$demo" | awk '{ print; n += $1; if (n >= 1300) exit }' && echo end; } >"$work/play.demo"
  listen play "$work/play.demo" 60 0
  seconds=$(($(stat -c %s "$work/play.raw") / 176400))
  [ "$seconds" -ge 18 ] || fail "only $seconds s of sound were written in play"
  # The last 16 s, where chomps pile up over the level's music.
  raw "$work/play.raw" -t raw "$work/last.raw" trim $((seconds - 16)) 16
  peak=$(level "Pk lev dB" "$work/last.raw" -n)
  samples=$(($(stat -c %s "$work/last.raw") / 2))
  clipped=$(od -An -v -t d2 -w2 "$work/last.raw" | awk '$1 >= 32767 || $1 <= -32768 { n++ } END { print n + 0 }')
  echo "story's music $story dBFS RMS; play: peak $peak dBFS, $clipped of $samples samples at full scale"
  below "$peak" -1 || fail "the mix in play peaks at $peak dBFS, not under -1 dBFS"
  [ $((clipped * 100000)) -lt "$samples" ] || fail "$clipped of $samples samples in play are at full scale"
  below -20 "$story" && below "$story" -14 || fail "the story's music is at $story dBFS RMS, not between -20 and -14"
  echo "PASS: mix"
  exit 0
fi
# Every run records a demo, which must be complete however the program ends.
"$game" --window --scale 2 --record "$work/keys.demo" --trace "$work/live.jsonl" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!

# Wait for the window, then for a picture on the screen (the opening's first
# frames may still be black).
wait_for_window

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

# Esc ends the story, Esc again the opening (once more in case the story
# took the second); the banner turns, and the menu waits.
to_menu() {
  hold Escape
  sleep 0.5
  hold Escape
  sleep 0.5
  hold Escape
  sleep 1.5
}

size() { timeout 5 xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }

# Waits up to 3 s for the window to take the size asked for.
expect_size() {
  for _ in $(seq 30); do
    [ "$(size)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is $(size), not $1"
}

if [ "$mode" = alt-enter ]; then
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  expect_size 640x480 "at the start"
  to_menu
  timeout 5 xdotool key alt+Return 2>/dev/null
  expect_size 1280x800 "after Alt+Enter"
  timeout 5 xdotool key alt+KP_Enter 2>/dev/null
  expect_size 640x480 "after a second Alt+Enter"
  sleep 0.3
fi

shot() { timeout 5 import -window "$window" "$work/$1.png" 2>/dev/null || fail "no screenshot"; }
# How many pixels of the screenshot show the port's signs (their colour is one the game does not use).
sign_pixels() { convert "$work/$1.png" -fill black +opaque "rgb(255,200,0)" -fill white -opaque "rgb(255,200,0)" -format "%[fx:round(mean*w*h)]" info:; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }

if [ "$mode" = pause ]; then
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  to_menu
  hold Return  # a new game
  sleep 4      # the maze is drawn; play runs
  timeout 5 xdotool key p 2>/dev/null
  sleep 0.5
  shot paused1
  sleep 1
  shot paused2
  [ "$(sign_pixels paused1)" -gt 0 ] || fail "no pause sign on the screen"
  same paused1 paused2 || fail "the game went on while paused"
  timeout 5 xdotool key p 2>/dev/null
  sleep 0.5
  shot going1
  sleep 0.5
  shot going2
  [ "$(sign_pixels going1)" = 0 ] || fail "the pause sign stayed after the pause"
  same going1 going2 && fail "the game stands still after the pause"
fi

if [ "$mode" = volume ]; then
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  to_menu
  timeout 5 xdotool key minus 2>/dev/null
  sleep 0.3
  shot bar
  [ "$(sign_pixels bar)" -gt 0 ] || fail "no volume bar on the screen"
  timeout 5 xdotool key bracketleft bracketleft m 2>/dev/null
  sleep 2
  shot gone
  [ "$(sign_pixels gone)" = 0 ] || fail "the volume bar stayed"
  grep -qx "music-volume = 90" "$settings" || fail "the music volume was not kept: $(cat "$settings" 2>&1)"
  grep -qx "effects-volume = 80" "$settings" || fail "the effects volume was not kept: $(cat "$settings" 2>&1)"
fi

if [ "$mode" = screenshot ]; then
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  to_menu  # a picture stands in the window
  timeout 5 xdotool key Print 2>/dev/null
  for _ in $(seq 30); do ls "$XDG_PICTURES_DIR"/zorblix-*.png >/dev/null 2>&1 && break; sleep 0.1; done
  picture=$(ls "$XDG_PICTURES_DIR"/zorblix-*.png 2>/dev/null | head -n 1)
  [ -n "$picture" ] || fail "no screenshot in $XDG_PICTURES_DIR"
  [ "$(identify -format '%wx%h' "$picture")" = 1280x960 ] || fail "the screenshot is $(identify -format '%wx%h' "$picture")"
  grep -q "screenshot saved as $picture" "$work/stdout" || fail "the terminal was not told where the screenshot went"
fi

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
case $mode in
  show-and-close | keys | alt-enter | pause | volume | screenshot)
    timeout 5 xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null
    ;;
  sigterm | sighup | sigquit)
    kill -"${mode^^}" "$game_pid"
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
"$game" --timedemo "$work/keys.demo" --trace "$work/replay.jsonl" >"$work/timedemo" 2>&1 || fail "the recorded demo does not play back: $(cat "$work/timedemo")"
# The replay is the game that was played, tick for tick (the last tick may
# be cut short on one side, by the close or by the demo's end).
ticks=$(($(wc -l <"$work/live.jsonl") < $(wc -l <"$work/replay.jsonl") ? $(wc -l <"$work/live.jsonl") : $(wc -l <"$work/replay.jsonl")))
if [ "$mode" = pause ]; then
  [ "$ticks" -gt 100 ] || fail "the game was not played: $ticks ticks"
fi
cmp -s <(head -n "$ticks" "$work/live.jsonl") <(head -n "$ticks" "$work/replay.jsonl") ||
  fail "the replay differs from the game played: $(diff <(head -n "$ticks" "$work/live.jsonl") <(head -n "$ticks" "$work/replay.jsonl") | head -4)"
if [ "$mode" = alt-enter ]; then
  grep -q KeyEnter "$work/keys.demo" && fail "Alt+Enter reached the game as Enter: $(cat "$work/keys.demo")"
  grep -q "settings.conf:2: scale must be a whole number from 0 to 16" "$work/stderr" ||
    fail "the broken setting was not reported"
  [ "$(cat "$settings")" = "$(printf '# mine\nscale = 99\nfullscreen = no')" ] ||
    fail "the settings file does not keep the window: $(cat "$settings")"
fi
if [ "$mode" = keys ]; then
  for state in KeyUp KeyDown KeyEscape; do
    grep -q "$state" "$work/keys.demo" || fail "$state never seen; the recorded polls: $(cat "$work/keys.demo")"
  done
fi
echo "PASS: $mode, status 0 after $((ended - asked)) ms"
