// A quick tap: a key pressed and released between two polls. The game reads
// keys as they stand when it polls, so such a tap would never be seen; the
// latch makes it read as held at the next poll, once. A key held across
// polls reads exactly as it stands, so held keys act as they always did.
// A key pressed before the game's first poll, while the backend does not yet
// know the key map, is kept as the key itself and latched as a tap once the
// map comes with that poll.
#pragma once

#include <vector>

#include "platform/input_states.h"

class TapLatch {
 public:
  // A key went down: the states it sets are seen by the next poll even if
  // it is up again by then.
  void KeyDown(const InputStates& states) { taps_ |= states; }
  // A key went down before the game gave its key map, by the backend's own
  // number for it: which states it sets is told at the first poll.
  void KeyDownUnmapped(int key) { unmapped_.push_back(key); }
  // The key map is known: the keys kept before it are taps like any other.
  template <typename StatesOfKey>
  void Map(StatesOfKey statesOf) {
    for (int key : unmapped_) taps_ |= statesOf(key);
    unmapped_.clear();
  }
  // The states for this poll, from the keys held now; the taps are used up.
  InputStates Poll(const InputStates& held) {
    const InputStates seen = held | taps_;
    taps_.reset();
    return seen;
  }
  // Taps the game must not see (made while the game did not look: paused, unfocused).
  void Clear() {
    taps_.reset();
    unmapped_.clear();
  }

 private:
  InputStates taps_;
  std::vector<int> unmapped_;
};
