// Drawing the maze in full, the per-tick redraw, and the level start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maze/maze.h"
#include "maze/picture_checks.h"
#include "play_screens/play_screens.h"
#include "support/game_fixture.h"

namespace {

struct CellPicture {
  int Row, Col, Code;
  int Picture;  // image of DXImageList1 expected there, -1 for none
};

// What the full drawing must leave: black, the status line, then every cell
// of rows 1..19 and columns 1..31 with its picture (0.bmp for an empty one).
Surface FullDrawing(TestGame& t, const std::vector<CellPicture>& cells) {
  TestGame ref;
  ref.g().Lives = t.g().Lives;
  ref.g().Score = t.g().Score;
  ref.g().DXDraw1.FillBlack();
  DrawStatusLine(ref.g());
  Surface s = ref.g().DXDraw1.Surface;
  for (int r = 1; r <= 19; ++r)
    for (int k = 1; k <= 31; ++k) {
      int picture = 0;
      for (const CellPicture& c : cells)
        if (c.Row == r && c.Col == k) picture = c.Picture;
      if (picture >= 0) s.Blit(t.g().DXImageList1.Items[picture], 10 * k - 10, 10 * r - 10);
    }
  return s;
}

void Lay(TestGame& t, const std::vector<CellPicture>& cells, int level = 1) {
  for (const CellPicture& c : cells) t.g().Maze.Write(c.Row, c.Col, level, c.Code);
}

}  // namespace

TEST(RedrawMaze, BuildsUpCellByCellUnlessQuick) {
  struct Case {
    int QuickRedraw, Presents;
  };
  for (Case c : {Case{0, 641}, Case{1, 1}}) {
    TestGame t;
    t.g().QuickRedraw = c.QuickRedraw;
    RedrawMaze(t.g());
    EXPECT_EQ(t.Backend.Presents, c.Presents) << "QuickRedraw " << c.QuickRedraw;
    EXPECT_EQ(t.g().QuickRedraw, 0);
    EXPECT_TRUE(t.Backend.Sounds.empty());  // no music of its own
  }
}

// Walls, pellets and items with their pictures; tunnel mouths and unknown
// codes invisible; column 32 and row 20 never drawn; a wall in row 19 laid
// over the status line.
TEST(RedrawMaze, DrawsEveryCellWithItsPicture) {
  const std::vector<CellPicture> cells = {
      {2, 2, 1, 1},       {2, 3, 2, 12},      {3, 1, 10, 2},     {3, 2, 19, 11},   {3, 3, 20, 13},
      {3, 4, 29, 22},     {3, 5, 70, 23},     {3, 6, 79, 32},    {3, 7, 81, 33},   {3, 8, 89, 41},
      {10, 16, 201, 47},  {10, 17, 202, 43},  {10, 18, 203, 42}, {10, 19, 204, 57}, {10, 20, 205, 102},
      {7, 1, 300, -1},    {7, 2, 301, -1},    {7, 3, 500, -1},   {7, 4, -1, -1},   {7, 5, 30, -1},
      {5, 31, 88, 40},    {5, 32, 88, -1},    {19, 5, 88, 40},   {19, 20, 88, 40}, {20, 5, 88, -1},
  };
  TestGame t;
  t.g().Lives = 4;
  t.g().Score = 1230;
  Lay(t, cells);
  t.g().DXDraw1.Surface.Fill(Untouched);
  RedrawMaze(t.g());
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, FullDrawing(t, cells)));
  // Column 32 stays black whatever lies there.
  EXPECT_TRUE(SameBox(t.g().DXDraw1.Surface, Surface{}, 310, 0, 320, 180));
}

TEST(StartLevel, MazeThenTheLevelsMusic) {
  struct Case {
    int Level;
    std::vector<std::string> Sounds;
  };
  const Case cases[] = {{1, {"music level1.mid"}}, {16, {"music level16.mid"}}, {17, {}}};
  for (const Case& c : cases) {
    TestGame t;
    t.g().Level = c.Level;
    t.FillLevel(88, 16);  // other planes must not show
    Lay(t, {{4, 4, 2, 12}}, c.Level);
    RedrawMaze(t.g());
    const Surface maze = t.g().DXDraw1.Surface;
    t.Backend.Presents = 0;
    t.g().DXDraw1.Surface.Fill(Untouched);

    StartLevel(t.g());
    EXPECT_EQ(t.Backend.Sounds, c.Sounds) << "level " << c.Level;
    EXPECT_EQ(t.Backend.Presents, 641);
    EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, maze));
    if (c.Level == 17) {  // an empty plane: black with the status line, whatever the other levels hold
      EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, FullDrawing(t, {{4, 4, 2, 12}})));
    }
  }
}

// Rows 1..18, all 32 columns: empty cells blackened with the 11 x 11 square,
// pellets and items drawn over what lies there, everything else untouched.
TEST(RedrawChangingCells, BlackensEmptyCellsAndRedrawsPelletsAndItems) {
  const std::vector<CellPicture> cells = {  // row by row, as they are drawn
      {3, 4, 0, 49},     {3, 6, 2, 12},     {5, 6, 1, 1},      {7, 6, 201, 47},   {7, 8, 202, 43},
      {7, 10, 203, 42},  {7, 12, 204, 57},  {7, 14, 205, 102}, {9, 4, 300, -1},   {9, 6, 301, -1},
      {9, 8, 500, -1},   {10, 32, 0, 49},   {12, 3, 0, 49},    {12, 4, 2, 12},    {18, 5, 0, 49},
      {19, 4, 0, -1},    {20, 4, 0, -1},
  };
  TestGame t;
  t.FillLevel(88);  // walls are never redrawn
  Lay(t, cells);
  t.g().DXDraw1.Surface.Fill(Untouched);
  RedrawChangingCells(t.g());

  Surface expected;
  expected.Fill(Untouched);
  for (const CellPicture& c : cells)
    if (c.Picture >= 0) expected.Blit(t.g().DXImageList1.Items[c.Picture], 10 * c.Col - 10, 10 * c.Row - 10);
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, expected));

  // The empty cell (3, 4) is black from (30, 20) to (40, 30), one pixel past the cell each way.
  Surface black;
  EXPECT_TRUE(SameBox(t.g().DXDraw1.Surface, black, 30, 20, 41, 31));
  EXPECT_EQ(t.At(41, 25), Untouched);
  EXPECT_EQ(t.At(35, 31), Untouched);
  EXPECT_EQ(t.Backend.Presents, 0);
}

TEST(SmallDrawings, ClearScreenAndEraseHero) {
  TestGame t;
  t.g().DXDraw1.Surface.Fill(Untouched);
  t.g().HeroX = 5;  // near the edge: clipped
  t.g().HeroY = 100;
  EraseHero(t.g());
  Surface expected;
  expected.Fill(Untouched);
  expected.FillRect(0, 90, 6, 101, clBlack);
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, expected));
  EXPECT_EQ(t.Backend.Presents, 0);

  ClearScreen(t.g());
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, Surface{}));
  EXPECT_EQ(t.Backend.Presents, 1);
}
