// The game timer's rhythm, which both the desktop and the page keep: ticks
// at whole periods from the start, never drifting, and anew after a late
// tick or a pause.
#include <gtest/gtest.h>

#include "platform/tick_rhythm.h"

namespace {

constexpr std::int64_t Ms = 1'000'000;

TEST(TickRhythm, TicksComeAtWholePeriodsAndStartAnewWhenLateOrPaused) {
  TickRhythm rhythm(10);
  // Each step: the time the game asks at, and what must be due then.
  struct Step {
    std::int64_t Now, Due;
    bool Anew;
    const char* Why;
  };
  const Step steps[] = {
      {1000 * Ms, 1000 * Ms, false, "the first tick comes at once"},
      {1003 * Ms, 1010 * Ms, false, "the next one period after the first, however early asked"},
      {1019 * Ms, 1020 * Ms, false, "a tick asked for late is still due on the rhythm: no drift"},
      {1039 * Ms, 1030 * Ms, false, "a tick less than a period late runs at once, the rhythm kept"},
      {1040 * Ms, 1040 * Ms, false, "and the next is on the old rhythm"},
      {1075 * Ms, 1075 * Ms, true, "more than a period late: at once, and the rhythm starts anew"},
      {1076 * Ms, 1085 * Ms, false, "one period after the late one"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(rhythm.Due(s.Now), s.Due) << s.Why;
    EXPECT_EQ(rhythm.StartedAnew(), s.Anew) << s.Why;
    rhythm.Ticked();
  }

  // A pause on the way to a tick: it comes when the pause ends, and the rhythm from it.
  EXPECT_EQ(rhythm.Due(1090 * Ms), 1095 * Ms);
  rhythm.StartAnew(2000 * Ms);
  EXPECT_TRUE(rhythm.StartedAnew());
  rhythm.Ticked();
  EXPECT_EQ(rhythm.Due(2001 * Ms), 2010 * Ms);
  rhythm.Ticked();
  // A pause before a tick was asked for: the next comes at once.
  rhythm.Forget();
  EXPECT_EQ(rhythm.Due(3000 * Ms), 3000 * Ms);
  rhythm.Ticked();
  EXPECT_EQ(rhythm.Due(3000 * Ms), 3010 * Ms);
}

TEST(TickRhythm, AFractionalPeriodDoesNotDrift) {
  // 15.625 ms: 64 ticks make exactly one second.
  TickRhythm rhythm(15.625);
  std::int64_t due = 0;
  for (int k = 0; k <= 64; ++k) {
    due = rhythm.Due(due);
    rhythm.Ticked();
  }
  EXPECT_EQ(due, 1000 * Ms);
}

}  // namespace
