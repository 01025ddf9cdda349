// Ghosts through the tunnel: when they pass depends on the hero's probe
// offsets, where they land, and the frame shown at once in the down picture.
#include "ghost_support.h"

namespace {

// A tunnel from row 5 (the 300 mouth in column 2) to row 9 (the 301 mouth
// in column 30), each mouth at the end of a corridor.
void LayTunnel(TestGame& t) {
  LayCorridor(t, 5, 3, 29);
  LayCorridor(t, 9, 2, 29);
  t.LayMap({"#<"}, 5);
  t.g().Maze.Write(9, 30, 1, 301);
}

struct TunnelCase {
  const char* Name;
  int X, Y, Dir, MayMove;
  int ProbeDX, ProbeDY;  // as the hero's heading sets them
  int Steps;             // steps until the ghost passes
  int LandX, LandY, TunnelFlag;
  int Wanted;  // a ghost that could not move has let Unstick leave its wish at up
};

std::ostream& operator<<(std::ostream& os, const TunnelCase& c) { return os << c.Name; }

class Tunnel : public ::testing::TestWithParam<TunnelCase> {};

TEST_P(Tunnel, PassesWhenTheProbePointReachesTheMouth) {
  const TunnelCase& c = GetParam();
  TestGame t;
  Game& g = t.g();
  LayTunnel(t);
  Place(g, GhostId::Blinky, c.X, c.Y, c.Dir, c.Dir);
  g.BlinkyMayMove = c.MayMove;
  g.HeroX = c.Dir == Left ? 0 : 320;  // far ahead in the ghost's row: it keeps its way
  g.HeroY = c.Y;
  g.ProbeDX = c.ProbeDX;
  g.ProbeDY = c.ProbeDY;
  g.DXDraw1.Surface.Fill(Untouched);
  const std::string frames = FrameFolder(c.Name);
  t.Backend.SaveFramesTo(frames);

  for (int step = 1; step < c.Steps; ++step) {
    BlinkyStep(g);
    ASSERT_EQ(g.BlinkyY, c.Y) << "passed early, in step " << step;
  }
  BlinkyStep(g);
  EXPECT_EQ(g.BlinkyX, c.LandX);
  EXPECT_EQ(g.BlinkyY, c.LandY);
  EXPECT_EQ(g.BlinkyDir, c.Dir);
  EXPECT_EQ(g.BlinkyWantedDir, c.Wanted);
  // Coming out of the 300 mouth marks the step, so the 301 test is skipped.
  EXPECT_EQ(g.TunnelFlag, c.TunnelFlag);
  ASSERT_EQ(t.Backend.Presents, 1);

  // The frame shows Blinky beside the other mouth in his down picture
  // (blinky-u); the step then draws him over it in his own look.
  const Surface shown = ReadFrame(frames + "/frame-000001.bmp");
  EXPECT_TRUE(SameGhostBox(shown, Expected(g, {{73, c.LandX, c.LandY}}), c.LandX, c.LandY));
  const int look = c.Dir == Left ? 70 : 72;
  EXPECT_TRUE(SameGhostBox(g.DXDraw1.Surface, Expected(g, {{73, c.LandX, c.LandY}, {look, c.LandX, c.LandY}}),
                           c.LandX, c.LandY));
  std::filesystem::remove_all(frames);
}

INSTANTIATE_TEST_SUITE_P(
    Ghosts, Tunnel,
    ::testing::Values(TunnelCase{"HeroLeft", 30, 50, Left, 1, 0, 4, 1, 290, 90, 1, Left},
                      TunnelCase{"HeroUp", 30, 50, Left, 1, 4, 0, 5, 290, 90, 1, Left},
                      TunnelCase{"HeroDown", 30, 50, Left, 1, 4, 9, 5, 290, 90, 1, Left},
                      TunnelCase{"HeroRight", 30, 50, Left, 1, 9, 4, 10, 290, 90, 1, Left},
                      TunnelCase{"StandingOnTheMouth", 20, 50, Left, 0, 0, 4, 1, 290, 90, 1, Up},
                      TunnelCase{"IntoTheRightMouth", 280, 90, Right, 1, 9, 4, 11, 30, 50, 0, Right},
                      TunnelCase{"IntoTheRightMouthHeroLeft", 281, 90, Right, 1, 0, 4, 19, 30, 50, 0, Right}),
    [](const ::testing::TestParamInfo<TunnelCase>& info) { return std::string(info.param.Name); });

// With a 301 mouth in two rows the ghost is shown beside each in turn and
// ends beside the lower one.
TEST(GhostTunnel, EndsBesideTheMouthOfTheLastRow) {
  TestGame t;
  Game& g = t.g();
  LayTunnel(t);
  g.Maze.Write(12, 20, 1, 301);
  g.Maze.Write(12, 25, 1, 301);  // only the first mouth of a row counts
  Place(g, GhostId::Clyde, 20, 50, Left);
  g.ClydeMayMove = 0;
  ClydeStep(g);
  EXPECT_EQ(g.ClydeX, 190);
  EXPECT_EQ(g.ClydeY, 120);
  EXPECT_EQ(t.Backend.Presents, 2);
}

}  // namespace
