// Steering the hero: free ways, turning on the grid, reversing, the kept
// wish, walls and the tunnels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/hero.h"
#include "maze/maze.h"
#include "maze/picture_checks.h"
#include "support/game_fixture.h"

namespace {

// The picture of the hero's sprite by frame (1..3) and direction (1 up, 2 down, 3 right, 4 left).
int HeroPicture(int frame, int dir) {
  constexpr int pictures[3][4] = {{44, 44, 44, 44}, {50, 52, 45, 51}, {55, 53, 46, 54}};
  return pictures[frame - 1][dir - 1];
}

// A hero in a walled level: the map's rows from `firstRow`, every other cell
// a wall, one unreachable pellet so that the level is never cleared, and the
// ghosts far away.
struct HeroGame : TestGame {
  HeroGame(const std::vector<std::string>& map, int firstRow, int x, int y, int dir, int wanted, int level = 1) {
    Game& g = this->g();
    g.Level = level;
    FillLevel(88, level);
    LayMap(map, firstRow, level);
    g.Maze.Write(1, 1, level, 2);
    g.HeroX = x;
    g.HeroY = y;
    g.HeroDir = dir;
    g.WantedDir = wanted;
    for (int* gx : {&g.BlinkyX, &g.InkyX, &g.PinkyX, &g.ClydeX}) *gx = 300;
    for (int* gy : {&g.BlinkyY, &g.InkyY, &g.PinkyY, &g.ClydeY}) *gy = 20;
    g.DXDraw1.Surface.Fill(Untouched);
  }
  void Step(InputStates keys = {}) {
    Backend.QueueKeys(keys, 1);
    HeroStep(g());
  }
  // The hero's box as the last step left it: erased, then drawn with the frame just shown.
  Surface ErasedAndDrawn(Surface s) const {
    const Game& g = *G;
    const int frame = g.HeroFrame == 0 ? 3 : g.HeroFrame;
    s.FillRect(g.HeroX - 10, g.HeroY - 10, g.HeroX + 1, g.HeroY + 1, clBlack);
    s.Blit(g.DXImageList1.Items[HeroPicture(frame, g.HeroDir)], g.HeroX - 10, g.HeroY - 10);
    return s;
  }
};

const std::string Wall(32, '#');

// A corridor along row 10 from column 2 to 30 crossed by one along column 16 from row 2 to 18.
std::vector<std::string> Crossing() {
  std::vector<std::string> map(17, "###############" + std::string(" ") + "################");
  map[8] = "#" + std::string(29, ' ') + "##";
  return map;  // rows 2..18
}

}  // namespace

TEST(HeroStep, AgainstAWallWithNoKeyHeIsErasedAndDrawnAndChews) {
  HeroGame t({Wall, "############### ################", Wall}, 9, 160, 100, 4, 4);
  for (int frame : {2, 0, 1}) {
    t.Step();
    EXPECT_EQ(t.g().HeroX, 160);
    EXPECT_EQ(t.g().HeroY, 100);
    EXPECT_EQ(t.g().HeroFrame, frame);
    EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, t.ErasedAndDrawn(UntouchedSurface())));
  }
  EXPECT_EQ(t.Backend.Presents, 0);
  EXPECT_EQ(t.g().StepCount, 3);
}

// Right along row 10; the only way up is column 18. Holding up, or having
// asked for up before, turns him there and nowhere before it.
TEST(HeroStep, TurnsOnlyOnTheGridPointOfAJunction) {
  struct Case {
    const char* Name;
    int Wanted;
    InputStates Keys;
  };
  const Case cases[] = {{"up held", 3, Keys({KeyUp})}, {"wish kept with no key", 1, {}}};
  std::vector<std::string> map(5, "#################" + std::string(" ") + "##############");
  map.push_back("#" + std::string(29, ' ') + "##");  // row 10
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeroGame t(map, 5, 161, 100, 3, c.Wanted);
    for (int x = 161; x < 180; ++x) {
      t.Step(c.Keys);
      ASSERT_EQ(t.g().HeroX, x + 1);
      ASSERT_EQ(t.g().HeroY, 100);
      ASSERT_EQ(t.g().HeroDir, 3);
    }
    t.Step(c.Keys);  // from (180, 100): the cell above is open
    EXPECT_EQ(t.g().HeroX, 180);
    EXPECT_EQ(t.g().HeroY, 99);
    EXPECT_EQ(t.g().HeroDir, 1);
    EXPECT_EQ(t.g().WantedDir, 1);
    EXPECT_EQ(t.g().Turned, 1);
  }
}

TEST(HeroStep, KeysAndReversing) {
  struct Case {
    const char* Name;
    int X, Y, Dir;
    InputStates Keys;
    int ToX, ToY, ToDir;
  };
  const Case cases[] = {
      {"reverses between grid points", 165, 100, 3, Keys({KeyLeft}), 164, 100, 4},
      {"reverses between grid points, going up", 160, 95, 1, Keys({KeyDown}), 160, 96, 2},
      {"left and right held: right", 160, 100, 4, Keys({KeyLeft, KeyRight}), 161, 100, 3},
      {"up and down held: down", 160, 100, 4, Keys({KeyUp, KeyDown}), 160, 101, 2},
      {"no turn off the grid", 165, 100, 3, Keys({KeyUp}), 166, 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeroGame t(Crossing(), 2, c.X, c.Y, c.Dir, c.Dir);
    t.Step(c.Keys);
    EXPECT_EQ(t.g().HeroX, c.ToX);
    EXPECT_EQ(t.g().HeroY, c.ToY);
    EXPECT_EQ(t.g().HeroDir, c.ToDir);
  }
}

// He stops with HeroX a multiple of 10 in front of the wall; his 11-pixel
// box reaches one pixel column into the wall's cell.
TEST(HeroStep, StopsInFrontOfAWallOverlappingItByOnePixel) {
  HeroGame t({Wall, "#" + std::string(17, ' ') + std::string(14, '#'), Wall}, 9, 175, 100, 3, 3);
  for (int i = 0; i < 10; ++i) t.Step();
  EXPECT_EQ(t.g().HeroX, 180);
  EXPECT_EQ(t.g().HeroY, 100);
  EXPECT_EQ(t.g().RightFree, 0);
  EXPECT_TRUE(SameBox(t.g().DXDraw1.Surface, t.ErasedAndDrawn(UntouchedSurface()), 170, 90, 181, 101));
  EXPECT_EQ(t.At(181, 95), Untouched);
}

TEST(HeroStep, RestsOnceTheLastLevelIsDone) {
  HeroGame t({Wall, "#" + std::string(30, ' ') + "#", Wall}, 9, 165, 100, 4, 4, 17);
  t.Step(Keys({KeyRight}));
  EXPECT_EQ(t.g().HeroX, 165);
  EXPECT_EQ(t.g().HeroDir, 4);
  EXPECT_EQ(t.g().WantedDir, 3);  // the wish is still read
  EXPECT_EQ(t.g().HeroFrame, 1);
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, UntouchedSurface()));
}

// Row 10 holds a 300 mouth in column 1 and a 301 mouth in column 32.
TEST(TakeTunnel, PutsTheHeroBesideTheOtherMouth) {
  struct Case {
    const char* Name;
    int X, Dir, ProbeDX, ProbeDY;
    bool SecondRow;  // 301 mouths also in row 14, columns 20 and 25
    int ToX, ToY, Presents, Picture;
  };
  const Case cases[] = {
      {"left into 300: left of 301", 19, 4, 0, 0, false, 310, 100, 1, 51},
      {"right into 301: right of 300", 311, 3, 0, 0, false, 20, 100, 1, 45},
      {"several 301 rows: the last one, its first mouth", 19, 4, 0, 0, true, 190, 140, 2, 54},
      {"on the grid beside the 301 mouth: not yet", 310, 3, 0, 0, false, 310, 100, 0, -1},
      // Offsets that put the probe on the 301 mouth after the passage: the
      // hero does not go back through it in the same step.
      {"no 301 test after a 300 passage", 5, 0, 10, 4, false, 310, 100, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> map = {Wall, "<" + std::string(30, ' ') + ">", Wall};
    HeroGame t(map, 9, c.X, 100, c.Dir, c.Dir);
    if (c.SecondRow) {
      t.g().Maze.Write(14, 20, 1, 301);
      t.g().Maze.Write(14, 25, 1, 301);
    }
    t.g().ProbeDX = c.ProbeDX;
    t.g().ProbeDY = c.ProbeDY;
    t.g().TunnelFlag = 1;
    SetProbeOffsets(t.g());
    TakeTunnel(t.g());

    EXPECT_EQ(t.g().HeroX, c.ToX);
    EXPECT_EQ(t.g().HeroY, c.ToY);
    EXPECT_EQ(t.g().HeroDir, c.Dir);
    EXPECT_EQ(t.Backend.Presents, c.Presents);
    // Erased where he entered, drawn over what lies where he came out.
    Surface expected = UntouchedSurface();
    if (c.Presents > 0) expected.FillRect(c.X - 10, 90, c.X + 1, 101, clBlack);
    if (c.SecondRow) expected.FillRect(300, 90, 311, 101, clBlack);  // drawn there, then erased again
    if (c.Picture >= 0) expected.Blit(t.g().DXImageList1.Items[c.Picture], c.ToX - 10, c.ToY - 10);
    EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, expected));
  }
}

// Stepping left from (20, 100): one pixel onto the 300 mouth, then through
// the tunnel, on one pixel more with the flags from before the passage.
TEST(HeroStep, RunsThroughTheTunnelAndOn) {
  HeroGame t({Wall, "<" + std::string(30, ' ') + ">", Wall}, 9, 20, 100, 4, 4);
  t.Step();
  EXPECT_EQ(t.g().HeroX, 19);
  EXPECT_EQ(t.Backend.Presents, 0);
  t.Step();
  EXPECT_EQ(t.g().HeroX, 309);
  EXPECT_EQ(t.g().HeroY, 100);
  EXPECT_EQ(t.g().HeroDir, 4);
  EXPECT_EQ(t.g().TunnelFlag, 0);
  EXPECT_EQ(t.Backend.Presents, 1);
}
