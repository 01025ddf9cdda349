#!/bin/bash
# Play with music, by hand: the peak resident memory, the slowest start of a
# music piece (PlayMusic) and the time from the start to the first frame, with
# the small SoundFont and with the largest General MIDI one in Debian.
#   bash bench/memory.sh build/release/src/zorblix [SECONDS]     (make bench-memory)
# The real program plays the committed demo in a window (under Xvfb when no
# display is set), its music rendered in real time into SDL's disk device.
# Targets: 80 MB with TimGM6mb, 120 MB with FluidR3_GM; a piece starts within
# 10 ms; the first frame within 0.3 s.
set -u
game=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ] && [ -z "${ZORBLIX_BENCH_X:-}" ]; then
  exec env ZORBLIX_BENCH_X=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-12s %12s %14s %16s %18s\n' SoundFont "peak RSS MB" "PlayMusic ms" "first frame ms" "(processor ms)"
for font in /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2; do
  if [ ! -f "$font" ]; then
    echo "$(basename "$font" .sf2): not installed"
    continue
  fi
  # From a folder without data: the program finds its own.
  (cd "$work" && ZORBLIX_STATS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    exec "$game" --window --scale 2 --play "$here/play.demo" --soundfont "$font" 2>"$work/stderr") &
  pid=$!
  peak=0
  for _ in $(seq "$seconds"); do
    sleep 1
    kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
    [ -n "$kb" ] && peak=$kb
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  slowest=$(grep -o 'the slowest in [0-9]* us' "$work/stderr" | grep -o '[0-9]*')
  first=$(grep -o 'first frame [0-9-]* ms' "$work/stderr" | grep -o '[0-9-]*')
  cpu=$(grep -o 'after [0-9-]* ms of processor' "$work/stderr" | grep -o '[0-9-]*')
  awk -v f="$(basename "$font" .sf2)" -v kb="$peak" -v us="${slowest:-0}" -v first="$first" -v cpu="$cpu" \
    'BEGIN { printf "%-12s %12.1f %14.2f %16s %18s\n", f, kb / 1024, us / 1000, first, cpu }'
done
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
