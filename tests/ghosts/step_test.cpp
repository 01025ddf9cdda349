// The common ghost step, on a chasing ghost: reading the maze, the wanted
// way, moving, Unstick, dead ends and the ghost house.
#include "ghost_support.h"

namespace {

struct MidCorridorCase {
  int Wanted, Dir, X;
};

std::ostream& operator<<(std::ostream& os, const MidCorridorCase& c) { return os << "wish " << c.Wanted; }

class MidCorridor : public ::testing::TestWithParam<MidCorridorCase> {};

// Between cell centres a wish along the corridor is taken at once, also the
// way back; a wish across it waits for a cell centre.
TEST_P(MidCorridor, TakesOnlyAWishAlongTheCorridor) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 30);
  Place(g, GhostId::Blinky, 55, 50, Right, GetParam().Wanted);
  g.HeroX = 20;
  g.HeroY = 50;
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyDir, GetParam().Dir);
  EXPECT_EQ(g.BlinkyX, GetParam().X);
  EXPECT_EQ(g.BlinkyY, 50);
  EXPECT_EQ(g.BlinkyWantedDir, GetParam().Wanted);
}

INSTANTIATE_TEST_SUITE_P(Ghosts, MidCorridor,
                         ::testing::Values(MidCorridorCase{Left, Left, 54}, MidCorridorCase{Right, Right, 56},
                                           MidCorridorCase{Up, Right, 56}, MidCorridorCase{Down, Right, 56}));

TEST(GhostStep, ChasingGhostTurnsBackAtTheNextCellCentre) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 30);
  Place(g, GhostId::Blinky, 57, 50, Right, Right);
  g.HeroX = 20;
  g.HeroY = 50;
  const int xs[] = {58, 59, 60, 59, 58};
  const int dirs[] = {Right, Right, Right, Left, Left};
  for (int i = 0; i < 5; ++i) {
    BlinkyStep(g);
    EXPECT_EQ(g.BlinkyX, xs[i]) << "step " << i + 1;
    EXPECT_EQ(g.BlinkyDir, dirs[i]) << "step " << i + 1;
  }
  EXPECT_EQ(g.BlinkyDistX, 40);  // measured on the centre (60, 50)
  EXPECT_EQ(g.BlinkyDistY, 0);
}

TEST(GhostStep, MayMoveZeroStillChoosesTurnsAndIsDrawnInPlace) {
  TestGame t;
  Game& g = t.g();
  Place(g, GhostId::Blinky, 50, 50, Right, Right);  // on a crossing of the open maze
  g.BlinkyMayMove = 0;
  g.HeroX = 50;
  g.HeroY = 10;
  g.DXDraw1.Surface.Fill(Untouched);
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyDir, Up);
  // Standing still by may-move counts as a move: no Unstick changes the wish.
  EXPECT_EQ(g.BlinkyWantedDir, Up);
  EXPECT_EQ(g.BlinkyX, 50);
  EXPECT_EQ(g.BlinkyY, 50);
  // Erased and drawn again in the same place, facing up (blinky-o).
  EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, Expected(g, {{103, 50, 50}, {71, 50, 50}})));
  EXPECT_EQ(g.DXDraw1.Presents, 0);
}

// An L-shaped corner: the way goes on down, the hero is up and to the left
// (farther up than left), so the wish is up, which is a wall like the way
// ahead. Unstick skips left (back the way it came) and steps down at once.
// For Inky this is his 20th step, and his counter starts again after it.
TEST(GhostStep, UnstickTakesTheCornerOfAnL) {
  for (GhostId id : {GhostId::Blinky, GhostId::Inky}) {
    SCOPED_TRACE(id == GhostId::Blinky ? "Blinky" : "Inky");
    TestGame t;
    Game& g = t.g();
    t.LayMap({"##########",
              "#    #####",
              "#### #####",
              "#### #####"}, 4);
    Place(g, id, 50, 50, Right, Right);
    g.InkyBurstCounter = 19;
    g.HeroX = 40;
    g.HeroY = 10;
    GhostRef gh = GhostOf(g, id);

    RunStep(g, id);
    EXPECT_EQ(gh.X, 50);
    EXPECT_EQ(gh.Y, 51);
    EXPECT_EQ(gh.Dir, Right);
    EXPECT_EQ(*gh.WantedDir, Down);
    if (id == GhostId::Inky) {
      EXPECT_EQ(g.InkyBurstCounter, 0);
    }

    RunStep(g, id);
    EXPECT_EQ(gh.Y, 52);
    EXPECT_EQ(gh.Dir, Down);
  }
}

// A dead end whose closed end lies toward the hero: the chasing ghost stays
// facing the wall until the hero stands so that the way out is chosen.
TEST(GhostStep, ChasingGhostWaitsInADeadEndFacingTheHero) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 5);
  Place(g, GhostId::Blinky, 50, 50, Right, Right);
  g.HeroX = 90;
  g.HeroY = 50;
  for (int i = 0; i < 5; ++i) {
    BlinkyStep(g);
    EXPECT_EQ(g.BlinkyX, 50);
    EXPECT_EQ(g.BlinkyDir, Right);
    EXPECT_EQ(g.BlinkyWantedDir, Up);  // Unstick found nothing and left its last try
  }
  g.HeroX = 10;
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyDir, Left);
  EXPECT_EQ(g.BlinkyX, 49);
}

// Frightened in a dead end: 40 draws all rejected, then one taken as it
// comes; one time in four that is the way back.
TEST(GhostStep, FrightenedGhostInADeadEndDrawsFortyOneTimesPerStep) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 5);
  Place(g, GhostId::Blinky, 50, 50, Right, Right);
  g.BlinkyScared = 150;  // the steady look draws no number
  g.Generator.Seed(11);
  RandomGenerator draws;
  draws.Seed(11);
  int stoodStill = 0;
  bool turnedBack = false;
  for (int step = 1; step < 20 && !turnedBack; ++step) {
    for (int i = 0; i < 40; ++i) draws.Random(4);
    const int taken = PickedDir[draws.Random(4)];
    BlinkyStep(g);
    ASSERT_EQ(g.Generator.State(), draws.State()) << "step " << step;
    EXPECT_EQ(g.PickTries, 40);
    EXPECT_EQ(g.BlinkyWantedDir, taken);
    turnedBack = taken == Left;
    if (turnedBack) {
      EXPECT_EQ(g.BlinkyDir, Left);
      EXPECT_EQ(g.BlinkyX, 49);
    } else {
      // No Unstick after a random turn: it stands and tries again.
      EXPECT_EQ(g.BlinkyDir, Right);
      EXPECT_EQ(g.BlinkyX, 50);
      ++stoodStill;
    }
  }
  EXPECT_TRUE(turnedBack);
  EXPECT_GE(stoodStill, 1) << "pick a seed that stands still first";
}

// When the fortieth draw finds the open way, the turn still takes one more
// draw as it comes: the way back, or a wall to stand facing.
TEST(GhostStep, FortiethDrawAcceptedIsStillReplacedByADrawTakenAsItComes) {
  // seed, the direction the forty-first draw gives
  const std::vector<std::pair<std::uint64_t, int>> cases = {{16608, Left}, {1066207, Up}, {943823, Right}};
  for (const auto& [seed, last] : cases) {
    TestGame t;
    Game& g = t.g();
    LayCorridor(t, 5, 2, 30);
    Place(g, GhostId::Clyde, 100, 50, Right);
    g.ClydeScared = 150;  // the steady look draws no number
    g.Generator.Seed(seed);
    RandomGenerator draws;
    draws.Seed(seed);
    for (int i = 1; i < 40; ++i) ASSERT_NE(PickedDir[draws.Random(4)], Right) << seed << ": draw " << i;
    ASSERT_EQ(PickedDir[draws.Random(4)], Right) << seed << ": the fortieth draw must find the way on";
    ASSERT_EQ(PickedDir[draws.Random(4)], last) << seed;
    ClydeStep(g);
    EXPECT_EQ(g.Generator.State(), draws.State()) << seed;
    EXPECT_EQ(g.PickTries, 40) << seed;
    EXPECT_EQ(g.ClydeDir, last) << seed;
    EXPECT_EQ(g.ClydeX, last == Left ? 99 : last == Right ? 101 : 100) << seed;
    EXPECT_EQ(g.ClydeY, 50) << seed;
  }
}

struct HouseCase {
  int X, Y, HeroX, HeroY, Wanted;
};

std::ostream& operator<<(std::ostream& os, const HouseCase& c) {
  return os << "(" << c.X << ", " << c.Y << "), hero at " << c.HeroX;
}

class HouseExitPoints : public ::testing::TestWithParam<HouseCase> {};

// In an open maze, where the hero lies farther down than to the side.
TEST_P(HouseExitPoints, OverrideTheHunt) {
  const HouseCase& c = GetParam();
  for (GhostId id : {GhostId::Blinky, GhostId::Inky}) {
    TestGame t;
    Game& g = t.g();
    Place(t.g(), id, c.X, c.Y, Down, Down);
    g.HeroX = c.HeroX;
    g.HeroY = c.HeroY;
    RunStep(g, id);
    EXPECT_EQ(*GhostOf(g, id).WantedDir, c.Wanted) << (id == GhostId::Blinky ? "Blinky" : "Inky");
  }
}

INSTANTIATE_TEST_SUITE_P(Ghosts, HouseExitPoints,
                         ::testing::Values(HouseCase{160, 80, 150, 150, Up}, HouseCase{160, 70, 150, 150, Up},
                                           HouseCase{160, 60, 170, 100, Right},
                                           HouseCase{160, 60, 150, 100, Left},
                                           HouseCase{160, 60, 160, 100, Down},  // the hunt's choice stands
                                           HouseCase{160, 50, 150, 100, Down},
                                           HouseCase{150, 80, 140, 130, Down}));

TEST(GhostStep, FrightenedGhostIgnoresTheHouse) {
  TestGame t;
  Game& g = t.g();
  Place(g, GhostId::Blinky, 160, 80, 0, 0);
  g.BlinkyScared = 150;
  g.Generator.Seed(5);
  RandomGenerator draws;
  draws.Seed(5);
  const int taken = PickedDir[draws.Random(4)];  // no direction yet: the first draw is open
  ASSERT_NE(taken, Up) << "pick a seed that does not draw up";
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyWantedDir, taken);
  EXPECT_EQ(g.BlinkyDir, taken);
}

}  // namespace
