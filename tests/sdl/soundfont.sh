#!/bin/bash
# The real program's --soundfont, on SDL's dummy display and sound device:
#   soundfont.sh relative ZORBLIX  - a SoundFont named by a path relative to the folder the
#                                    program starts in is the one the music plays with
#   soundfont.sh missing ZORBLIX   - a named SoundFont that is not there stops the program
#                                    with status 1 and says which
set -u
mode=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZORBLIX_STATS=1
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp}"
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
esac
echo "PASS: $(grep -o 'SoundFont [^;]*' stderr | head -1)"
