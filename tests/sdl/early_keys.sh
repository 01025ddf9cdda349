# Runs the SDL backend's test of the keys tapped before the game's first
# poll under a private X server, where its window can have the keyboard.
#   early_keys.sh TEST_SDL
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb
ZORBLIX_X_FOR_KEYS=1 "$1" --gtest_filter='Keys.TapsBeforeTheFirstPollAreSeenByIt' \
  >"$work/out" 2>&1 || { cat "$work/out"; fail "keys tapped before the first poll"; }
grep -q '\[  PASSED  \] 1 test' "$work/out" || { cat "$work/out"; fail "the test did not run"; }
echo "PASS: keys tapped before the first poll reach it"
