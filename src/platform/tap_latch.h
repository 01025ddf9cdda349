// A quick tap: a key pressed and released between two polls. The game reads
// keys as they stand when it polls, so such a tap would never be seen; the
// latch makes it read as held at the next poll, once. A key held across
// polls reads exactly as it stands, so held keys act as they always did.
#pragma once

#include "platform/input_states.h"

class TapLatch {
 public:
  // A key went down: the states it sets are seen by the next poll even if
  // it is up again by then.
  void KeyDown(const InputStates& states) { taps_ |= states; }
  // The states for this poll, from the keys held now; the taps are used up.
  InputStates Poll(const InputStates& held) {
    const InputStates seen = held | taps_;
    taps_.reset();
    return seen;
  }
  // Taps the game must not see (made while the game did not look: paused, unfocused).
  void Clear() { taps_.reset(); }

 private:
  InputStates taps_;
};
