#!/bin/bash
# The real program's --soundfont, on SDL's dummy display and sound device:
#   soundfont.sh relative ZORBLIX  - a SoundFont named by a path relative to the folder the
#                                    program starts in is the one the music plays with
#   soundfont.sh missing ZORBLIX   - a named SoundFont that is not there stops the program
#                                    with status 1 and says which
#   soundfont.sh cut ZORBLIX       - so does the first 1 KB, 1 MB or 100 MB of a real one,
#                                    before anything shows
#   soundfont.sh empty ZORBLIX EMPTY - and one whole in its chunks that the synthesiser cannot
#                                    load (its tables hold nothing; the program EMPTY writes it),
#                                    as soon as the loader finds out; the synthesiser's own
#                                    messages stay off the terminal
set -u
mode=$1
game=$2
write_empty=${3:-}
source "$(dirname "$0")/dummy.sh"
printf 'zorblix-demo 1\nseed 1\n40 -\nend\n' >"$work/short.demo"
ln -s /usr/share/sounds/sf2/TimGM6mb.sf2 "$work/mine.sf2"
cd "$work" || exit 1
case $mode in
relative)
  "$game" --window --play short.demo --soundfont mine.sf2 >/dev/null 2>stderr || fail "status $?: $(cat stderr)"
  grep -q "SoundFont $work/mine.sf2;" stderr || fail "not played with mine.sf2: $(cat stderr)"
  ;;
missing)
  "$game" --window --play short.demo --soundfont gone.sf2 >/dev/null 2>stderr
  status=$?
  [ "$status" = 1 ] || fail "status $status: $(cat stderr)"
  grep -q "the SoundFont gone.sf2 cannot be opened" stderr || fail "no clear error: $(cat stderr)"
  ;;
cut)
  big=/usr/share/sounds/sf2/FluidR3_GM.sf2  # fluid-soundfont-gm (make bench-memory installs it)
  sizes="1K 1M 100M"
  [ -e "$big" ] || { sizes="1K 1M"; echo "NOTE: no $big: the cut at 100 MB is left out"; }
  for size in $sizes; do
    source=/usr/share/sounds/sf2/TimGM6mb.sf2
    [ "$size" = 100M ] && source=$big
    head -c "$size" "$source" >"cut-$size.sf2"
    "$game" --window --play short.demo --soundfont "cut-$size.sf2" >/dev/null 2>stderr
    status=$?
    [ "$status" = 1 ] || fail "$size: status $status: $(cat stderr)"
    grep -q "the SoundFont cut-$size.sf2 is cut short" stderr || fail "$size: no clear error: $(cat stderr)"
    grep -q "presents" stderr && fail "$size: a window was opened first: $(cat stderr)"
  done
  ;;
empty)
  "$write_empty" empty.sf2 || fail "the empty SoundFont was not written"
  "$game" --window --play short.demo --soundfont empty.sf2 >/dev/null 2>stderr
  status=$?
  [ "$status" = 1 ] || fail "status $status: $(cat stderr)"
  grep -q "the SoundFont $work/empty.sf2 is not a SoundFont that can be played" stderr || fail "no clear error: $(cat stderr)"
  grep -qi "critical\|fluidsynth" stderr && fail "the synthesiser spoke: $(cat stderr)"
  ZORBLIX_SYNTH_LOG=1 "$game" --window --play short.demo --soundfont empty.sf2 >/dev/null 2>stderr
  grep -q "fluidsynth" stderr || fail "ZORBLIX_SYNTH_LOG=1 and the synthesiser said nothing: $(cat stderr)"
  ;;
esac
echo "PASS: $(grep -o 'SoundFont [^;]*' stderr | head -1)"
