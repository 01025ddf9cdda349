// Bonus items and the pop-ups.
#include <ostream>

#include "play/play_fixture.h"
#include "play_screens/play_screens.h"
#include "shell/shell.h"

namespace {

struct DrawCase {
  int Draw;   // what Random(12) gives
  int Code;   // what the bonus cell then holds
  int Image;  // its picture, -1 for none
};

std::ostream& operator<<(std::ostream& os, const DrawCase& c) { return os << "Random(12) = " << c.Draw; }

class SpawnTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SpawnTest, AttemptPlacesTheItemOfTheDrawAndDrawsItAtOnce) {
  const DrawCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  g.Generator.Seed(SeedGiving(c.Draw));
  g.FruitsShown = 1;
  g.DXDraw1.Surface.Fill(Rgb(10, 20, 30));
  Surface expected = g.DXDraw1.Surface;
  if (c.Image >= 0) expected.Blit(g.DXImageList1.Items[c.Image], 150, 90);

  BonusItemDecision(g);

  EXPECT_EQ(t.Cell(10, 16), c.Code);
  EXPECT_EQ(g.FruitsShown, 2);  // an attempt that places nothing counts too
  EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected));
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnTest,
                         ::testing::Values(DrawCase{0, 0, -1}, DrawCase{1, 201, 47}, DrawCase{4, 201, 47},
                                           DrawCase{5, 202, 43}, DrawCase{7, 202, 43}, DrawCase{8, 203, 42},
                                           DrawCase{9, 203, 42}, DrawCase{10, 204, 57}, DrawCase{11, 205, 102}));

TEST(SpawnBonusItem, ItemTakesThePelletsPlaceAndTheLevelNeedsItNoMore) {
  PlayGame t;
  Game& g = t.g();
  t.SetCell(10, 16, 2);
  g.Generator.Seed(SeedGiving(0));
  SpawnBonusItem(g);
  EXPECT_EQ(t.Cell(10, 16), 2);  // nothing placed: the pellet stays

  g.Generator.Seed(SeedGiving(8));
  SpawnBonusItem(g);
  EXPECT_EQ(t.Cell(10, 16), 203);
  EXPECT_EQ(g.FruitsShown, 2);
}

TEST(SpawnBonusItem, APowerPelletInTheBonusCellIsClearedWithoutAnAttempt) {
  PlayGame t;
  Game& g = t.g();
  t.SetCell(10, 16, 1);
  const auto state = g.Generator.State();

  BonusItemDecision(g);

  EXPECT_EQ(t.Cell(10, 16), 0);
  EXPECT_EQ(g.FruitsShown, 0);
  EXPECT_EQ(g.Generator.State(), state);
}

TEST(BonusItemDecision, ThreeAttemptsALevelAtMost) {
  PlayGame t;
  Game& g = t.g();
  g.FruitsShown = 3;
  const auto state = g.Generator.State();

  BonusItemDecision(g);

  EXPECT_EQ(t.Cell(10, 16), 0);
  EXPECT_EQ(g.FruitsShown, 3);
  EXPECT_EQ(g.Generator.State(), state);
}

TEST(BonusItemDecision, RemovalBlackensTheWholePointsBox) {
  for (int code : {204, 88}) {  // an uneaten item, or a wall a level file put there
    PlayGame t;
    Game& g = t.g();
    t.SetCell(10, 16, code);
    g.FruitsShown = 1;
    g.DXDraw1.Surface.Fill(clWhite);
    Surface expected = g.DXDraw1.Surface;
    expected.FillRect(145, 90, 175, 101, clBlack);

    BonusItemDecision(g);

    EXPECT_EQ(t.Cell(10, 16), 0);
    EXPECT_EQ(g.FruitsShown, 1);
    EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected)) << "code " << code;
  }
}

// The tick's clock: raised before its test, so a decision falls due 699
// ticks after the clock was last set back to 1.
TEST(BonusItemDecision, FallsDueWhenTheTicksClockReaches700) {
  for (int clock : {699, 650, 1}) {
    PlayGame t;
    Game& g = t.g();
    g.Started = 1;
    g.HeroDir = g.WantedDir = 4;
    t.FillLevel(88);       // walled in: nobody moves, nobody meets
    t.SetCell(10, 16, 0);  // the hero's cell, which is the bonus cell
    t.SetCell(1, 1, 2);    // a pellet holds the level open
    g.FruitClock = clock;
    const int due = 700 - clock;

    for (int tick = 1; tick < due; ++tick) GameTick(g);
    EXPECT_EQ(g.FruitsShown, 0) << "clock " << clock;
    EXPECT_EQ(g.FruitClock, 699) << "clock " << clock;
    GameTick(g);
    EXPECT_EQ(g.FruitsShown, 1) << "clock " << clock;
    EXPECT_EQ(g.FruitClock, 1) << "clock " << clock;
  }
}

TEST(DrawPointsText, WhiteTinyNumberInThePointsBox) {
  PlayGame t;
  Game& g = t.g();
  g.PointsShown = 2000;
  g.DXDraw1.SetBrushStyle(BrushStyle::Solid);
  g.DXDraw1.SetBrushColor(clRed);  // must not show: the brush is clear
  Surface expected = g.DXDraw1.Surface;
  CanvasFont(-2).Draw(expected, 145, 90, "2000", clWhite);

  DrawPointsText(g);

  EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected));
  EXPECT_EQ(g.DXDraw1.Canvas.FontSize, -2);  // left for later text
  EXPECT_EQ(g.DXDraw1.Canvas.Brush, BrushStyle::Clear);
  // Legible inside the box: some white there, none outside.
  int inside = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool white = t.At(x, y) == clWhite;
      const bool inBox = x >= 145 && x < 175 && y >= 90 && y < 101;
      (inBox ? inside : outside) += white;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST(DrawEatenMarker, PictureByPointsAtTheMarksPlace) {
  const std::pair<int, int> table[] = {{200, 83}, {400, 84}, {800, 82}, {1600, 85}, {0, -1}, {100, -1}};
  for (auto [points, image] : table) {
    PlayGame t;
    Game& g = t.g();
    g.DXDraw1.Surface.Fill(Rgb(10, 20, 30));
    g.EatenPoints = points;
    g.EatenMarkX = 37;
    g.EatenMarkY = 81;
    Surface expected = g.DXDraw1.Surface;
    if (image >= 0) expected.Blit(g.DXImageList1.Items[image], 37, 81);

    DrawEatenMarker(g);

    EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected)) << points;
  }
}

}  // namespace
