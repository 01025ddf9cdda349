#!/bin/bash
# The soak's judgement of the game's heap, on a stand-in game (fake_game.sh)
# whose heap log is known, one case a line: a level heap is sound; a leak
# of a few bytes a tick, a cache filled late, a log that stops early or
# says something else fail it, and only --max-rise and --max-growth let
# growth through, as much as they say.
#   judge_test.sh ZORBLIX-SOAK FAKE-GAME
set -u
soak=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# status | FAKE_HEAP | more of the environment | options | what the soak must print
while IFS='|' read -r expected heap env options says; do
  [ -n "$expected" ] || continue
  (cd "$work" && env TMPDIR="$work" FAKE_HEAP="$heap" $env "$soak" --game "$game" --ticks 1000 --seeds 1 $options >"$work/out" 2>&1)
  status=$?
  if [ "$status" != "$expected" ] || ! grep -q -- "$says" "$work/out"; then
    echo "FAIL: heap $heap ${env:+($env) }${options:+with $options }: status $status, expected $expected saying \"$says\":"
    cat "$work/out"
    failed=1
  fi
done <<'EOF_CASES'
0|2864000|||grown by at most 0 bytes.*: sound$
1|2864000 + 4 * t|||the heap grew from 2864040 bytes at tick 10 to 2864080 at tick 20 (more than 0): a leak
1|2864000 + int(t / 100)|||the heap grew from 2864000 bytes at tick 10 to 2864001 at tick 100 (more than 0): a leak
1|2864000 + (t >= 700) * 64|||the heap grew from 2864000 bytes at tick 10 to 2864064 at tick 700 (more than 0)
0|2864000 + (t >= 700) * 64||--max-growth 64|: sound$
1|2864000 + (t >= 700) * 65||--max-growth 64|to 2864065 at tick 700 (more than 64)
0|2864000 + 4 * t||--max-rise 4|grown by at most 3960 bytes.*: sound$
1|2864000 + 5 * t||--max-rise 4|to 2864100 at tick 20 (more than 40)
0|2864000 + 1000 * (t == 500)||--max-growth 1000|grown by at most 1000 bytes.*: sound$
1|2864000|FAKE_LOGGED=500 FAKE_TICKS=1000||the heap log (ZORBLIX_HEAP_LOG) stops at tick 500 of the 1000 played
1|(t == 300 ? -1 : 2864000)|||heap.log:30: not "tick bytes"
EOF_CASES
[ "$failed" = 0 ] && echo "PASS: the soak judges every heap as it should"
exit "$failed"
