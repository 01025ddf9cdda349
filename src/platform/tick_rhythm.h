// The game timer's rhythm, which the desktop and the page keep alike: tick
// k is due at start + k periods, so the rhythm never drifts. The first tick,
// and a tick that came more than a period late (a sequence ran inside the
// one before), runs at once, and the rhythm starts anew from it; so does the
// tick after a pause. Times are nanoseconds of a clock that only goes on;
// how a backend waits for the time due is its own affair.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

class TickRhythm {
 public:
  explicit TickRhythm(double periodMs) : period_(std::max<std::int64_t>(1, std::llround(periodMs * 1e6))) {}

  // When the next tick is due, seen at now.
  std::int64_t Due(std::int64_t now) {
    anew_ = false;
    if (fresh_) {
      fresh_ = false;
      start_ = now - ticks_ * period_;
    } else if (now - (start_ + ticks_ * period_) >= period_) {
      start_ = now - ticks_ * period_;
      anew_ = true;
    }
    return start_ + ticks_ * period_;
  }
  // The tick that was due has come.
  void Ticked() { ++ticks_; }
  // The game was paused: the tick due comes at now, and the rhythm from it.
  void StartAnew(std::int64_t now) {
    start_ = now - ticks_ * period_;
    anew_ = true;
  }
  // The game was paused before Due: the next tick comes at once.
  void Forget() { fresh_ = true; }
  // Whether the rhythm started anew at the tick now due (it was not waited for on time).
  bool StartedAnew() const { return anew_; }

 private:
  std::int64_t period_;
  std::int64_t start_ = 0;
  std::int64_t ticks_ = 0;
  bool fresh_ = true;  // no tick yet, or a pause before this one
  bool anew_ = false;
};
