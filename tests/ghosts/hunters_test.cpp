// Blinky's rest step, Inky's far-off rule and his bursts.
#include "ghost_support.h"

namespace {

// Along an open corridor toward the hero far ahead, Blinky moves in 19 of
// every 20 steps.
TEST(Blinky, RestsInEveryTwentiethStep) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 32);
  Place(g, GhostId::Blinky, 50, 50, Right, Right);
  g.HeroX = 330;
  g.HeroY = 50;
  int x = 50;
  for (int step = 1; step <= 40; ++step) {
    BlinkyStep(g);
    if (step % 20 != 0) ++x;
    ASSERT_EQ(g.BlinkyX, x) << "step " << step;
    EXPECT_EQ(g.BlinkyPauseCounter, step % 20);
  }
}

TEST(Blinky, StillTurnsAndIsDrawnInHisRestStep) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 30);
  Place(g, GhostId::Blinky, 55, 50, Right, Left);
  g.BlinkyPauseCounter = 19;
  g.DXDraw1.Surface.Fill(Untouched);
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyPauseCounter, 0);
  EXPECT_EQ(g.BlinkyX, 55);
  EXPECT_EQ(g.BlinkyDir, Left);
  EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, Expected(g, {{103, 55, 50}, {70, 55, 50}})));
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyX, 54);
}

struct FarOffCase {
  int HeroX, HeroY;  // Inky and Blinky stand at (100, 100)
  int Inky, Blinky;  // the way each then wants
};

std::ostream& operator<<(std::ostream& os, const FarOffCase& c) {
  return os << "hero at (" << c.HeroX << ", " << c.HeroY << ")";
}

class InkyFarOff : public ::testing::TestWithParam<FarOffCase> {};

// Near the hero (closer than 60 on both axes) Inky hunts like Blinky; far
// off he first lines up with the hero along the nearer axis.
TEST_P(InkyFarOff, LinesUpAlongTheNearerAxis) {
  const FarOffCase& c = GetParam();
  TestGame t;
  Game& g = t.g();
  Place(g, GhostId::Inky, 100, 100, Down, Down);
  Place(g, GhostId::Blinky, 100, 100, Down, Down);
  g.HeroX = c.HeroX;
  g.HeroY = c.HeroY;
  InkyStep(g);
  BlinkyStep(g);
  EXPECT_EQ(g.InkyWantedDir, c.Inky);
  EXPECT_EQ(g.BlinkyWantedDir, c.Blinky);
  EXPECT_EQ(g.InkyDistX, std::abs(100 - c.HeroX));
  EXPECT_EQ(g.InkyDistY, std::abs(100 - c.HeroY));
}

INSTANTIATE_TEST_SUITE_P(Ghosts, InkyFarOff,
                         ::testing::Values(FarOffCase{0, 70, Up, Left},     // 100, 30: far
                                           FarOffCase{50, 70, Left, Left},  // 50, 30: near
                                           FarOffCase{40, 70, Up, Left},    // 60, 30: far
                                           FarOffCase{70, 40, Left, Up},    // 30, 60: far
                                           FarOffCase{40, 40, Down, Down},  // 60, 60: a tie chooses nothing
                                           FarOffCase{0, 100, Down, Left})); // level with him: nothing

// Frightened, Inky would stand still in this tick; from his 15th to his
// 20th step he runs anyway, and the full speed stays for the rest of the tick.
TEST(Inky, BurstsInSixStepsOfTwenty) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 32);
  Place(g, GhostId::Inky, 55, 50, Right, Right);
  g.InkyScared = 500;
  g.Generator.Seed(9);
  int x = 55;
  for (int step = 1; step <= 40; ++step) {
    g.InkyMayMove = 0;  // as the tick sets it where TickParity is 0
    InkyStep(g);
    const int count = (step - 1) % 20 + 1;
    const bool burst = count >= 15;
    if (burst) ++x;
    ASSERT_EQ(g.InkyX, x) << "step " << step;
    EXPECT_EQ(g.InkyDir, Right);
    EXPECT_EQ(g.InkyMayMove, burst ? 1 : 0) << "step " << step;
    EXPECT_EQ(g.InkyBurstCounter, count % 20) << "step " << step;
  }
  EXPECT_EQ(x, 67);
}

}  // namespace
