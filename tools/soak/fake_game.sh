#!/bin/bash
# A stand-in for the game, for the soak's own test (judge_test.sh): given
# --timedemo FILE it plays nothing, but writes the heap log the game writes
# under ZORBLIX_HEAP_LOG, a line every ten ticks up to FAKE_LOGGED (1000),
# with the bytes at tick t given by FAKE_HEAP (an awk expression in t), and
# prints the ticks played (FAKE_TICKS, 1000) as a time demo does. So the
# soak's judgement is tried on heaps known to leak or not.
logged=${FAKE_LOGGED:-1000}
awk -v logged="$logged" "BEGIN { for (t = 10; t <= logged; t += 10) printf \"%d %d\\n\", t, $FAKE_HEAP }" \
  >"$ZORBLIX_HEAP_LOG" || exit 1
echo "ticks ${FAKE_TICKS:-1000}"
