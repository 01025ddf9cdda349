#!/bin/bash
# The real program in a real window, on a private X server (Xvfb):
#   smoke.sh show-and-close ZORBLIX DATA  - it opens its window, draws the opening, and
#                                           ends with status 0 after Alt+F4
#   smoke.sh sigterm ZORBLIX DATA         - the same for SIGTERM, SIGHUP (the terminal
#   smoke.sh sighup|sigquit ZORBLIX DATA    closing) and SIGQUIT, in play
#   smoke.sh window-destroyed ZORBLIX DATA - the same when its window is destroyed from outside
#   smoke.sh keys ZORBLIX DATA            - keys held on the keyboard reach the game's input
#                                           states (seen in a demo recorded of the run)
#   smoke.sh alt-enter ZORBLIX DATA       - in the title menu Alt+Enter turns the window into the
#                                           full screen and back, and never reaches the game as Enter;
#                                           the settings file keeps the change, and a broken line in it
#                                           is reported while the game starts
#   smoke.sh pause ZORBLIX DATA           - P in play shows the pause sign and freezes the game; a key
#                                           tapped in the pause never reaches the game; P again goes
#                                           on; the demo recorded plays the same game
#   smoke.sh menu-pause ZORBLIX DATA      - P in the title menu pauses nothing: Enter after it starts
#                                           a game, which runs
#   smoke.sh volume ZORBLIX DATA          - the volume keys show a bar for a moment and the settings
#                                           file keeps the volumes
#   smoke.sh screenshot ZORBLIX DATA      - PrintScreen saves a PNG of 1280 x 960 in the pictures folder
#   smoke.sh kept ZORBLIX DATA            - M, F5 in play and the window dragged to another size go
#                                           into the settings file; the next start opens the window
#                                           at that size, and --scale wins over it
#   smoke.sh kept-locked ZORBLIX DATA     - while another program holds the settings file's lock, M
#                                           holds up no tick, and its change lands once the lock goes;
#                                           held again, SIGTERM ends the program at once, which says
#                                           the change is not kept and leaves the file as it was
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

if [ "$mode" = alt-enter ]; then
  mkdir -p "$(dirname "$settings")"
  printf '# mine\nscale = 99\n' >"$settings"
fi
if [ "$mode" = kept-locked ]; then
  mkdir -p "$(dirname "$settings")"
  printf 'mute = no\n' >"$settings"
  # Another program's write: it holds the lock on the settings folder until it is ended.
  holder_pid=
  hold_lock() {
    rm -f "$work/held"
    (
      exec 9<"$(dirname "$settings")"
      flock 9 && echo held >"$work/held" && exec sleep 3600
    ) &
    holder_pid=$!
    wait_until '[ -s "$work/held" ]' "" "the lock was not taken" any
  }
  free_lock() { kill "$holder_pid" 2>/dev/null && wait "$holder_pid" 2>/dev/null; holder_pid=; }
  trap '[ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null; cleanup' EXIT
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
[ "$mode" = alt-enter ] || [ "$mode" = kept ] && start_wm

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
  # Plays the demo given with the disk driver taking the sound, until the
  # device has taken the seconds of sound given (then SIGTERM ends it), or
  # with 0 until the demo runs out; the program must end with status 0.
  listen() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" "$game" --window --play "$2" >"$work/stdout" 2>"$work/stderr" &
    game_pid=$!
    if [ "$3" -gt 0 ]; then
      wait_until '[ "$(stat -c %s "$work/'"$1"'.raw" 2>/dev/null || echo 0)" -ge '"$(($3 * 176400))"' ]' 300 \
        "$3 s of sound were not written playing $2"
      kill -TERM "$game_pid"
    fi
    wait_for_end 300
    [ "$status" -eq 0 ] || fail "the program ended with status $status playing $2"
  }
  header() { grep -E '^(zorblix-demo|seed|tick-ms) ' "$demo"; }

  # The story: 22 s of it, the keys untouched, ended by SIGTERM.
  { header && echo "1000000 -" && echo end; } >"$work/story.demo"
  listen story "$work/story.demo" 22
  # Its music over 16 s from the first note (the start is its quietest part).
  heard=(-n silence 1 0.01 -50d trim 0 16)
  length=$(level "Length s" "$work/story.raw" "${heard[@]}")
  below 15.9 "$length" || fail "only $length s of the story's music were written"
  story=$(level "RMS lev dB" "$work/story.raw" "${heard[@]}")

  # Play: the demo from its start, which skips the story with Esc and starts
  # a game with Enter, for 1300 polls (20 s at 64 a second); the program ends
  # when they run out.
  { header && grep -E '^[0-9]+ ' "$demo" | awk '{ print; n += $1; if (n >= 1300) exit }' && echo end; } >"$work/play.demo"
  listen play "$work/play.demo" 0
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
  wait_until 'timeout 5 import -window root "$work/screen.png" 2>/dev/null &&
              max=$(convert "$work/screen.png" -format "%[max]" info: 2>/dev/null) && [ -n "$max" ] && [ "$max" != 0 ]' \
    "" "the screen stayed black"
fi

if [ "$mode" = keys ]; then
  take_focus
  # The numeric pad's arrows (NumLock is off) are the pad's 8 and 2; the story takes Esc.
  tap KP_Up KeyUp
  tap KP_Down KeyDown
  tap Escape KeyEscape
fi

if [ "$mode" = alt-enter ]; then
  take_focus
  expect_size 640x480 "at the start"
  to_menu
  timeout 5 xdotool key alt+Return 2>/dev/null
  expect_size 1280x800 "after Alt+Enter"
  timeout 5 xdotool key alt+KP_Enter 2>/dev/null
  expect_size 640x480 "after a second Alt+Enter"
  wait_for_line "$settings" "^fullscreen = no$"
fi

# How many pixels of the screenshot show the port's signs (their colour is one the game does not use).
sign_pixels() { convert "$work/$1.png" -fill black +opaque "rgb(255,200,0)" -fill white -opaque "rgb(255,200,0)" -format "%[fx:round(mean*w*h)]" info:; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
# Takes screenshots as NAME until the test given holds of it.
shot_until() { wait_until 'shot '"$1"' && '"$2"' '"$1" "" "$3"; }
signs_shown() { [ "$(sign_pixels "$1")" -gt 0 ]; }
no_signs() { [ "$(sign_pixels "$1")" = 0 ]; }
# The ticks played so far: the lines of the trace (a line as each tick comes).
traced() { wc -l <"$work/live.jsonl"; }
# Enter in the title menu starts a new game; waits until the maze is drawn and play runs.
play() {
  tap Return KeyEnter
  wait_until '[ "$(traced)" -gt 100 ]' "" "no play after Enter in the menu${1:-}"
}

if [ "$mode" = pause ]; then
  take_focus
  to_menu
  play
  timeout 5 xdotool key p 2>/dev/null
  shot_until paused1 signs_shown "no pause sign on the screen"
  ticks=$(traced)
  # The trace holds every tick played before the pause, each line whole.
  [ "$(tail -c 1 "$work/live.jsonl" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "the trace stops inside a line in the pause"
  last=$(tail -n 1 "$work/live.jsonl" | sed -n 's/^{"tick":\([0-9]*\),.*/\1/p')
  [ "$last" = "$ticks" ] || fail "the trace's last line is tick ${last:-?}, after $ticks lines"
  # A key tapped in the pause is not for the game: it must not see it after.
  timeout 5 xdotool key Left 2>/dev/null
  shot paused2 || fail "no screenshot"
  same paused1 paused2 || fail "the game went on while paused"
  [ "$(traced)" = "$ticks" ] || fail "ticks ran while paused"
  timeout 5 xdotool key p 2>/dev/null
  shot_until going1 no_signs "the pause sign stayed after the pause"
  shot_until going2 '! same going1' "the game stands still after the pause"
  wait_until '[ "$(traced)" -gt '"$ticks"' ]' "" "no tick after the pause"
  [ "$(polls_with KeyLeft)" = 0 ] || fail "a key tapped in the pause reached the game: $(grep KeyLeft "$work/keys.demo")"
fi

# The title menu waits for a key anyway, and is never paused: a pause
# there would hold the Enter that follows, and the game with it.
if [ "$mode" = menu-pause ]; then
  take_focus
  to_menu
  timeout 5 xdotool key p 2>/dev/null
  play " after P"
fi

# A signal ends a game in play: the demo recorded holds it to its last poll.
case $mode in
  sigterm | sighup | sigquit)
    take_focus
    to_menu
    play
    ;;
esac

if [ "$mode" = volume ]; then
  take_focus
  to_menu
  timeout 5 xdotool key minus 2>/dev/null
  shot_until bar signs_shown "no volume bar on the screen"
  timeout 5 xdotool key bracketleft bracketleft m 2>/dev/null
  shot_until gone no_signs "the volume bar stayed"
  wait_for_line "$settings" "^music-volume = 90$"
  wait_for_line "$settings" "^effects-volume = 80$"
fi

if [ "$mode" = screenshot ]; then
  take_focus
  to_menu  # a picture stands in the window
  timeout 5 xdotool key Print 2>/dev/null
  wait_for_line "$work/stdout" "screenshot saved as"
  picture=$(ls "$XDG_PICTURES_DIR"/zorblix-*.png 2>/dev/null | head -n 1)
  [ -n "$picture" ] || fail "no screenshot in $XDG_PICTURES_DIR"
  [ "$(identify -format '%wx%h' "$picture")" = 1280x960 ] || fail "the screenshot is $(identify -format '%wx%h' "$picture")"
  grep -q "screenshot saved as $picture" "$work/stdout" || fail "the terminal was not told where the screenshot went"
fi

if [ "$mode" = kept-locked ]; then
  take_focus
  to_menu
  hold_lock
  # The game is not held up by the write: the key after M is seen at once.
  timeout 5 xdotool key m 2>/dev/null
  tap Down KeyDown
  grep -q "^mute = no$" "$settings" || fail "the file was written under another program's lock: $(cat "$settings")"
  free_lock
  wait_for_line "$settings" "^mute = yes$"
  hold_lock
  timeout 5 xdotool key m 2>/dev/null
  tap Up KeyUp
fi

if [ "$mode" = kept ]; then
  take_focus
  to_menu
  timeout 5 xdotool key m 2>/dev/null
  wait_for_line "$settings" "^mute = yes$"
  play  # F5 acts in play
  # F1, the slow speed: one step and so one poll a tick. The game switches
  # the wait in every tick whose poll saw F5, so a tap seen in an even
  # number of polls leaves it as it was, and is made again.
  slow() { tail -n 1 "$work/live.jsonl" | grep -q '"SpeedMode":0'; }
  for _ in $(seq 20); do
    slow && break
    tap F1 KeyF1
    poll_until 5 slow  # else the tick's last poll missed the tap: once more
  done
  slow || fail "F1 never slowed the game down"
  tap F5 KeyF5
  while [ $(($(polls_with KeyF5) % 2)) = 0 ]; do tap F5 KeyF5; done
  wait_for_line "$settings" "^vsync = yes$"
  timeout 5 xdotool windowsize "$window" 900 560 2>/dev/null
  expect_size 900x560 "dragged"
  wait_for_line "$settings" "^window-size = 900x560$"
fi

kill -0 "$game_pid" 2>/dev/null || fail "the program ended by itself"
case $mode in
  show-and-close | keys | alt-enter | pause | menu-pause | volume | screenshot | kept)
    timeout 5 xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null
    ;;
  sigterm | sighup | sigquit)
    kill -"${mode^^}" "$game_pid"
    ;;
  kept-locked)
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

# It must end, with status 0 (and, in the sanitizer build, no leak but the
# system libraries' own).
wait_for_end
ended=$(now_ms)
[ "$status" -eq 0 ] || fail "status $status after $mode"
[ "$(tail -n 1 "$work/keys.demo")" = end ] || fail "the demo was left unfinished after $mode: $(tail -n 3 "$work/keys.demo")"
"$game" --timedemo "$work/keys.demo" --trace "$work/replay.jsonl" >"$work/timedemo" 2>&1 || fail "the recorded demo does not play back: $(cat "$work/timedemo")"
# The replay is the whole game that was played, tick for tick, to its last
# tick. The demo holds every poll the live game made, and the replay plays
# on until the first poll it does not hold. The live game ended at its next
# pump: at a poll (which ends before it is recorded, so the replay stops
# there too), between two ticks (the next tick polls in its first step: no
# tick more), or at a present or a sleep after a tick's last poll. Only
# that tick, cut short in the live game, is played to its end in the
# replay, whose trace then has one line more. Never fewer: a demo that lost
# its last run ends polls earlier.
live=$(wc -l <"$work/live.jsonl")
replayed=$(wc -l <"$work/replay.jsonl")
case $mode in
  pause | kept | sigterm | sighup | sigquit | menu-pause)
    [ "$live" -gt 100 ] || fail "the game was not played: $live ticks"
    ;;
esac
[ "$replayed" -ge "$live" ] && [ "$replayed" -le $((live + 1)) ] ||
  fail "the replay played $replayed ticks of the $live played: $(diff "$work/live.jsonl" "$work/replay.jsonl" | tail -4)"
cmp -s "$work/live.jsonl" <(head -n "$live" "$work/replay.jsonl") ||
  fail "the replay differs from the game played: $(diff "$work/live.jsonl" <(head -n "$live" "$work/replay.jsonl") | head -4)"
if [ "$mode" = alt-enter ]; then
  grep -q KeyEnter "$work/keys.demo" && fail "Alt+Enter reached the game as Enter: $(cat "$work/keys.demo")"
  grep -q "settings.conf:2: scale must be a whole number from 0 to 16" "$work/stderr" ||
    fail "the broken setting was not reported"
  [ "$(cat "$settings")" = "$(printf '# mine\nscale = 99\nfullscreen = no')" ] ||
    fail "the settings file does not keep the window: $(cat "$settings")"
fi
if [ "$mode" = kept-locked ]; then
  grep -q "the settings are not kept: $settings: another program kept it locked" "$work/stderr" ||
    fail "the program did not say that the last change is not kept"
  [ "$(cat "$settings")" = "mute = yes" ] || fail "the settings file changed under another program's lock: $(cat "$settings")"
  free_lock
fi
if [ "$mode" = keys ]; then
  for state in KeyUp KeyDown KeyEscape; do
    grep -q "$state" "$work/keys.demo" || fail "$state never seen; the recorded polls: $(cat "$work/keys.demo")"
  done
fi
if [ "$mode" = kept ]; then
  grep -q "^mute = yes$" "$settings" && grep -q "^vsync = yes$" "$settings" && grep -q "^window-size = 900x560$" "$settings" ||
    fail "the settings file lost a change: $(cat "$settings")"
  echo "kept: $(grep -E '^(mute|vsync|window-size) =' "$settings" | tr '\n' ' ')"
  # The next start in a window opens at the size dragged to; --scale wins over it.
  for start in "--window:900x560" "--window --scale 1:320x240"; do
    # shellcheck disable=SC2086  # the options are words
    "$game" ${start%:*} >"$work/stdout" 2>"$work/stderr" &
    game_pid=$!
    wait_for_window
    expect_size "${start#*:}" "started with ${start%:*}"
    timeout 5 xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null
    wait_for_end
    [ "$status" -eq 0 ] || fail "status $status after the start with ${start%:*}"
  done
fi
echo "PASS: $mode, status 0 after $((ended - asked)) ms"
