// How a ghost is drawn: frightened looks by countdown, and its own picture
// for its direction.
#include "ghost_support.h"

namespace {

struct SteadyLookCase {
  int Scared, Dir, Image;  // Image -1: nothing is drawn
};

std::ostream& operator<<(std::ostream& os, const SteadyLookCase& c) {
  return os << "countdown " << c.Scared << ", direction " << c.Dir;
}

class SteadyLook : public ::testing::TestWithParam<SteadyLookCase> {};

TEST_P(SteadyLook, DrawsThePictureWithoutDrawingANumber) {
  const SteadyLookCase& c = GetParam();
  TestGame t;
  Game& g = t.g();
  Place(g, GhostId::Blinky, 60, 40, c.Dir);
  g.BlinkyScared = c.Scared;
  g.DXDraw1.Surface.Fill(Untouched);
  const auto before = g.Generator.State();
  DrawGhostLook(g, GhostId::Blinky);
  EXPECT_EQ(g.Generator.State(), before);
  const Surface expected = c.Image < 0 ? Expected(g, {}) : Expected(g, {{c.Image, 60, 40}});
  EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected));
}

INSTANTIATE_TEST_SUITE_P(Ghosts, SteadyLook,
                         ::testing::Values(SteadyLookCase{101, Left, 65}, SteadyLookCase{100, Left, 65},
                                           SteadyLookCase{0, Left, 70}, SteadyLookCase{0, 0, -1}));

// In the last 99 ticks every drawing picks the light look for 0 and the
// blue one for 1.
TEST(GhostLook, FlickersAtRandomBelowOneHundred) {
  TestGame t;
  Game& g = t.g();
  Place(g, GhostId::Inky, 60, 40, Up);
  g.InkyScared = 99;
  g.Generator.Seed(3);
  RandomGenerator draws;
  draws.Seed(3);
  int light = 0;
  for (int i = 0; i < 12; ++i) {
    const int pick = draws.Random(2);
    light += pick == 0;
    g.DXDraw1.Surface.Fill(Untouched);
    DrawGhostLook(g, GhostId::Inky);
    EXPECT_EQ(g.RandomPick, pick);
    EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, Expected(g, {{pick == 0 ? 66 : 65, 60, 40}}))) << "drawing " << i;
  }
  EXPECT_GT(light, 0);
  EXPECT_LT(light, 12);
  g.InkyScared = 1;
  DrawGhostLook(g, GhostId::Inky);
  EXPECT_NE(g.Generator.State(), draws.State());
}

TEST(GhostLook, EachGhostHasItsPictureForEachDirection) {
  struct Look {
    GhostId Ghost;
    int Down, Up, Right, Left;
  };
  const Look looks[] = {{GhostId::Blinky, 73, 71, 72, 70},
                        {GhostId::Inky, 74, 75, 76, 77},
                        {GhostId::Pinky, 78, 79, 80, 81},
                        {GhostId::Clyde, 59, 68, 67, 69}};
  TestGame t;
  Game& g = t.g();
  for (const Look& look : looks)
    for (auto [dir, image] : {std::pair{Down, look.Down}, {Up, look.Up}, {Right, look.Right}, {Left, look.Left}}) {
      EXPECT_EQ(GhostOf(g, look.Ghost).Pictures.ByDir[dir], image);
      Place(g, look.Ghost, 100, 100, dir);
      g.DXDraw1.Surface.Fill(Untouched);
      DrawGhostLook(g, look.Ghost);
      EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, Expected(g, {{image, 100, 100}}))) << "image " << image;
    }
}

}  // namespace
