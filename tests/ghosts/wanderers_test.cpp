// Pinky's pounce and random turns, and Clyde who never chases.
#include "ghost_support.h"

namespace {

// The first RandomTurn draw that a ghost with no direction yet may take,
// where only `closed` is a wall.
int FirstOpenPick(RandomGenerator& draws, int closed) {
  for (;;) {
    const int dir = PickedDir[draws.Random(4)];
    if (dir != closed) return dir;
  }
}

struct PounceCase {
  const char* Name;
  int HeroX, HeroY;  // Pinky stands at (50, 50) with a wall above
  int Pounce;        // the way of the pounce, 0 for none
  int X, Y;          // where Pinky stands after a step with a pounce
};

std::ostream& operator<<(std::ostream& os, const PounceCase& c) { return os << c.Name; }

class PinkyPounce : public ::testing::TestWithParam<PounceCase> {};

TEST_P(PinkyPounce, GoesStraightForTheHeroOnlyWithinForty) {
  const PounceCase& c = GetParam();
  TestGame t;
  Game& g = t.g();
  t.LayMap({"    #"}, 4);  // the wall above Pinky, open all round else
  Place(g, GhostId::Pinky, 50, 50, 0);
  g.HeroX = c.HeroX;
  g.HeroY = c.HeroY;
  g.Generator.Seed(1);
  RandomGenerator draws;
  draws.Seed(1);
  const int randomDir = FirstOpenPick(draws, Up);
  ASSERT_EQ(randomDir, Down) << "pick a seed whose random turn is neither the pounce nor toward the hero";

  for (int step = 0; step < 3; ++step) {
    PinkyStep(g);
    if (c.Pounce == 0) break;
    EXPECT_EQ(g.PinkyDir, c.Pounce);
    EXPECT_EQ(g.PinkyX, c.X);
    EXPECT_EQ(g.PinkyY, c.Y);
    if (c.X != 50) break;  // moved off the cell centre
  }
  if (c.Pounce == 0) {
    EXPECT_EQ(g.PinkyDir, randomDir);
    EXPECT_EQ(g.Generator.State(), draws.State());
    EXPECT_EQ(g.PinkyX, 50 + (randomDir == Right) - (randomDir == Left));
    EXPECT_EQ(g.PinkyY, 50 + (randomDir == Down));
  }
  EXPECT_EQ(g.PinkyDistX, std::abs(50 - c.HeroX));
  EXPECT_EQ(g.PinkyDistY, std::abs(50 - c.HeroY));
}

INSTANTIATE_TEST_SUITE_P(
    Ghosts, PinkyPounce,
    ::testing::Values(PounceCase{"BeyondTheWall", 50, 20, Up, 50, 50},  // faces the wall, stands
                      PounceCase{"IntoAnOpenWay", 20, 50, Left, 49, 50},
                      PounceCase{"ExactlyFortyAbove", 50, 10, 0, 0, 0},
                      PounceCase{"ExactlyFortyAside", 90, 50, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PounceCase>& info) { return std::string(info.param.Name); });

// Frightened, Pinky turns at random in every step; between cell centres
// only the way on passes, so the draws run until they hit it.
TEST(Pinky, FrightenedTurnsAtRandomBetweenCellCentres) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 30);
  Place(g, GhostId::Pinky, 55, 50, Right);
  g.PinkyScared = 150;
  g.Generator.Seed(4);
  RandomGenerator draws;
  draws.Seed(4);
  int tries = 0;
  while (PickedDir[draws.Random(4)] != Right) ++tries;
  ASSERT_GT(tries, 0) << "pick a seed that misses at first";
  PinkyStep(g);
  EXPECT_EQ(g.PickTries, tries + 1);
  EXPECT_EQ(g.Generator.State(), draws.State());
  EXPECT_EQ(g.PinkyDir, Right);
  EXPECT_EQ(g.PinkyX, 56);
}

// Frightened on a cell centre, Pinky makes two random turns in a row: the
// second bars only the way back from the first, so at a junction he can
// come back the way he went.
TEST(Pinky, FrightenedTurnsTwiceOnACellCentreAndCanTurnBack) {
  TestGame t;
  Game& g = t.g();
  LayCorridor(t, 5, 2, 30);
  g.Maze.Write(4, 10, 1, 0);  // a way up at Pinky's cell
  Place(g, GhostId::Pinky, 100, 50, Right);
  g.PinkyScared = 150;        // the steady look draws no number
  g.Generator.Seed(23);
  RandomGenerator draws;
  draws.Seed(23);
  int first = 0, second = 0;
  do first = PickedDir[draws.Random(4)];
  while (first != Up && first != Right);  // going right: not left, no way down
  do second = PickedDir[draws.Random(4)];
  while (second == Down);                  // going up now: not down
  ASSERT_EQ(first, Up) << "pick a seed whose first turn goes up";
  ASSERT_EQ(second, Left) << "and whose second goes back left";
  PinkyStep(g);
  EXPECT_EQ(g.Generator.State(), draws.State());
  EXPECT_EQ(g.PinkyDir, Left);
  EXPECT_EQ(g.PinkyX, 99);
}

// With the hero right beside him Clyde still turns at random, and writes no
// distance pair.
TEST(Clyde, NeverChases) {
  int seen[5] = {};
  for (int seed = 1; seed <= 12; ++seed) {
    TestGame t;
    Game& g = t.g();
    Place(g, GhostId::Clyde, 50, 50, 0);
    g.ClydeDistX = g.ClydeDistY = 777;
    g.HeroX = 60;
    g.HeroY = 50;
    g.Generator.Seed(seed);
    RandomGenerator draws;
    draws.Seed(seed);
    const int dir = PickedDir[draws.Random(4)];  // all open, no direction yet: the first draw
    ClydeStep(g);
    EXPECT_EQ(g.ClydeDir, dir) << "seed " << seed;
    EXPECT_EQ(g.ClydeDistX, 777);
    EXPECT_EQ(g.ClydeDistY, 777);
    ++seen[dir];
  }
  EXPECT_GT(seen[Up] + seen[Down] + seen[Left], 0);
  EXPECT_GE((seen[Up] > 0) + (seen[Down] > 0) + (seen[Left] > 0) + (seen[Right] > 0), 3);
}

}  // namespace
