#!/bin/bash
# The real program in a window (Xvfb) against the faults a fault hunt found,
# one case a run, with the sound captured by SDL's disk device:
#   faults.sh CASE ZORBLIX DATA
#
#   case            what stands in the way                  how it ends               status  sound
#   midi-folder     level1.mid and 1.mid are folders          the demo runs out         0       plays on (waves, other music)
#   record-full     --record /dev/full                        SIGTERM in the story      1       plays on until the end
#   trace-full      --trace /dev/full                         the demo runs out         1       plays on until the end
#   level-zero      level2.inc is a link to /dev/zero         SIGTERM at the error box  1       silent: nothing began
#   level-endless   level3.inc has a line of 4 MB, no end     SIGTERM at the error box  1       silent: nothing began
#   empty-names     --record "", --trace "", --play "", --timedemo ""  at once       2       none: no sound device opened
#   trace-gone      --record, --trace into a pipe whose       SIGTERM in play           1       plays on until the end
#                   reader leaves after 3 lines
set -u
case_=$1
game=$2
data=$3
source "$(dirname "$0")/xvfb.sh"

# The mix as the sound device played it: "none" (no device was opened),
# "silence" or "sound".
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$work/sound.raw"
sound_heard() {
  if [ ! -e "$SDL_DISKAUDIOFILE" ]; then echo none
  elif [ "$(tr -d '\0' <"$SDL_DISKAUDIOFILE" | head -c 1 | wc -c)" -gt 0 ]; then echo sound
  else echo silence
  fi
}

# A copy of the data folder to break.
mkdir "$work/data"
cp "$data"/* "$work/data/" || fail "cannot copy $data"
cd "$work/data" || fail "no copy of the data folder"

# Esc ends the story and the logo, Enter starts a game, and the hero runs
# left eating pellets (waves) for about three seconds of play.
printf 'zorblix-demo 1\nseed 5\ntick-ms 15.625\n2 KeyEscape\n1 KeyEnter\n200 KeyLeft\nend\n' >"$work/walk.demo"

start_xvfb

# Runs the game in the background with the arguments given.
start() {
  "$game" --window "$@" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
}
# Waits for a line of the program's stderr.
wait_for_message() { wait_for_line "$work/stderr" "$1"; }
expect_status() { [ "$status" -eq "$1" ] || fail "status $status, expected $1"; }
expect_said() {
  grep -q -- "$1" "$work/stderr" || fail "never said \"$1\""
  [ "$(grep -c -- "$1" "$work/stderr")" -eq "${2:-1}" ] || fail "said \"$1\" more than once"
}
expect_sound() { [ "$(sound_heard)" = "$1" ] || fail "the sound device heard $(sound_heard), expected $1"; }
expect_demo_end() { [ "$(tail -n 1 "$1")" = end ] || fail "the demo has no end: $(tail -n 3 "$1")"; }

case $case_ in
  midi-folder)
    # Each left out with one warning; the story, the waves and the game go on.
    rm level1.mid 1.mid && mkdir level1.mid 1.mid
    start --play "$work/walk.demo"
    wait_for_end
    expect_status 0
    expect_said 'music "1.mid" is a folder: it is left out'
    expect_said 'music "level1.mid" is a folder: it is left out'
    expect_sound sound
    ;;
  record-full)
    # Play goes on; after it the program says what was lost and fails.
    start --record /dev/full
    wait_for_window
    # The story's music comes once the opening has begun.
    wait_until '[ "$(sound_heard)" = sound ]' "" "no sound from the story"
    kill -TERM "$game_pid"
    wait_for_end
    expect_status 1
    expect_said '/dev/full could not be written fully (No space left on device)'
    expect_sound sound
    ;;
  trace-full)
    start --play "$work/walk.demo" --trace /dev/full
    wait_for_end
    expect_status 1
    expect_said '/dev/full could not be written fully (No space left on device)'
    expect_sound sound
    ;;
  level-zero | level-endless)
    # Refused at once, naming the file (and the line); the error box waits
    # for the player, and SIGTERM there still leaves the demo complete.
    if [ "$case_" = level-zero ]; then
      rm level2.inc && ln -s /dev/zero level2.inc
      said='level2.inc: cannot open the level file (is not a regular file)'
    else
      head -n 639 level3.inc >cut && head -c 4000000 /dev/zero | tr '\0' '2' >>cut && mv cut level3.inc
      said='level3.inc:640: the line is longer than 256 characters'
    fi
    start --record "$work/rec.demo"
    wait_for_message "$said"
    # The box waits for the player: the program is still there once the box is.
    # (Under the sanitizers: once the box's forked copy of the program is there.)
    if [ -n "${ZORBLIX_NO_BOX_CHECK:-}" ]; then
      wait_until 'pgrep -P "$game_pid" >/dev/null' "" "no copy of the program for the error box"
    else
      wait_until "timeout 5 xwininfo -root -children | grep -q '\"Zorblix\": '" "" "no error box waiting for the player"
    fi
    box=$(pgrep -P "$game_pid")  # the box's forked copy of the program, which outlives it
    kill -TERM "$game_pid"
    wait_for_end
    [ -z "$box" ] || kill -KILL $box 2>/dev/null
    expect_status 1
    expect_demo_end "$work/rec.demo"
    expect_sound silence
    ;;
  empty-names)
    for option in --record --trace --play --timedemo; do
      "$game" --window "$option" "" >"$work/stdout" 2>"$work/stderr"
      status=$?
      expect_status 2
      expect_said "bad value: $option"
      expect_said "Usage: zorblix"
      expect_sound none
    done
    ;;
  trace-gone)
    # The reader holds the pipe open before the game opens it, and leaves
    # after three lines of play; the game plays and records on.
    mkfifo "$work/pipe"
    exec 3<>"$work/pipe"
    head -n 3 <&3 >"$work/read" &
    reader=$!
    exec 3>&-
    recorded=$work/rec.demo
    start --record "$recorded" --trace "$work/pipe"
    wait_for_window
    take_focus
    to_menu
    tap Return KeyEnter  # a new game
    wait_until '! kill -0 $reader 2>/dev/null' "" "no play reached the pipe"
    # Polls seen with Left and without, after the reader left: many ticks
    # have ended since, each with a line written into no pipe.
    while [ "$(polls_with KeyLeft)" -lt 20 ]; do tap Left KeyLeft; done
    kill -TERM "$game_pid"
    wait_for_end
    expect_status 1
    expect_said "$work/pipe could not be written fully (Broken pipe)"
    expect_demo_end "$recorded"
    "$game" --timedemo "$recorded" >/dev/null 2>"$work/replay" || fail "the demo does not play back: $(cat "$work/replay")"
    expect_sound sound
    ;;
  *)
    fail "unknown case $case_"
    ;;
esac
echo "PASS: $case_, status $status, sound: $(sound_heard)"
