// Drawing the maze: the full drawing at a level's start, the per-tick redraw
// of the cells that change under the sprites, and the small drawing jobs
// other parts of the game share.
#include <array>
#include <string>

#include "core/game.h"
#include "maze/maze.h"
#include "play_screens/play_screens.h"

namespace {

constexpr int NoPicture = -1;
constexpr int Losch = 49;  // losch.bmp: the opaque black 11 x 11 square

// A run of cell codes drawn with a run of pictures of DXImageList1:
// codes First..Last use pictures FirstPicture, FirstPicture + 1, ...
struct CodePictures {
  int First, Last, FirstPicture;
};

// The full drawing: every cell with its own picture. An empty cell draws
// 0.bmp, which is all transparent; tunnel mouths and any other code draw
// nothing, so a code the walls do not know is an invisible wall.
constexpr CodePictures FullDrawing[] = {
    {0, 0, 0},       // empty: 0.bmp
    {1, 1, 1},       // power pellet: 1.bmp
    {2, 2, 12},      // pellet: 2.bmp
    {10, 19, 2},     // walls 10.bmp .. 19.bmp
    {20, 29, 13},    // walls 20.bmp .. 29.bmp
    {70, 79, 23},    // walls 70.bmp .. 79.bmp
    {81, 89, 33},    // walls 81.bmp .. 89.bmp
    {201, 201, 47},  // cherry: kirsche.bmp
    {202, 202, 43},  // strawberry: erdbeere.bmp
    {203, 203, 42},  // apple: apfel.bmp
    {204, 204, 57},  // hamburger: hamburger.bmp
    {205, 205, 102}, // extra life: zusatzleben.bmp
};

// The per-tick redraw: only what can change. An empty cell gets the black
// square, which wipes whatever a sprite left there; pellets and items are
// drawn over whatever lies beneath; walls and tunnels are never touched.
constexpr CodePictures ChangingCells[] = {
    {2, 2, 12},      // pellet
    {1, 1, 1},       // power pellet
    {0, 0, Losch},   // empty: black, one pixel wider and taller than the cell
    {201, 201, 47},  // cherry
    {202, 202, 43},  // strawberry
    {203, 203, 42},  // apple
    {204, 204, 57},  // hamburger
    {205, 205, 102}, // extra life
};

// Every code that has a picture lies in 0..205.
constexpr int HighestDrawnCode = 205;
using PictureTable = std::array<int, HighestDrawnCode + 1>;

template <std::size_t N>
constexpr PictureTable MakePictureTable(const CodePictures (&runs)[N]) {
  PictureTable table{};
  table.fill(NoPicture);
  for (const CodePictures& run : runs)
    for (int code = run.First; code <= run.Last; ++code) table[code] = run.FirstPicture + (code - run.First);
  return table;
}

constexpr PictureTable FullPicture = MakePictureTable(FullDrawing);
constexpr PictureTable ChangingPicture = MakePictureTable(ChangingCells);

int PictureOf(const PictureTable& table, int code) {
  return code >= 0 && code <= HighestDrawnCode ? table[code] : NoPicture;
}

// The cell in row r, column k covers x 10k - 10 .. 10k - 1 and y 10r - 10 .. 10r - 1.
constexpr int CellLeft(int col) { return 10 * col - 10; }
constexpr int CellTop(int row) { return 10 * row - 10; }

constexpr int MusicLevels = 16;          // level1.mid .. level16.mid
constexpr int DrawnRows = 19, DrawnColumns = 31;  // the full drawing's last row and column
constexpr int ChangingRows = 18, ChangingColumns = 32;

}  // namespace

void DrawCell(Game& g, int row, int col) {
  const int picture = PictureOf(FullPicture, g.Maze.Read(row, col, g.Level));
  if (picture != NoPicture) g.DXDraw1.DrawImage(g.DXImageList1, picture, CellLeft(col), CellTop(row));
}

// The maze builds up cell by cell before the player's eyes, one present per
// cell, unless a lost life asked for a quick redraw. The loops start at row
// and column 0, which lie outside the store and draw nothing, and stop
// before row 20 and column 32: a wall in column 32 still blocks but is never
// seen, and a wall in row 19 is drawn over the status line.
void RedrawMaze(Game& g) {
  g.DXDraw1.FillBlack();
  DrawStatusLine(g);
  for (int r = 0; r <= DrawnRows; ++r)
    for (int k = 0; k <= DrawnColumns; ++k) {
      DrawCell(g, r, k);
      if (g.QuickRedraw != 1) g.DXDraw1.Present();
    }
  g.DXDraw1.Present();
  g.QuickRedraw = 0;
}

// Levels past the sixteenth have no music of their own; whatever plays goes on.
void StartLevel(Game& g) {
  RedrawMaze(g);
  if (g.Level >= 1 && g.Level <= MusicLevels) g.MediaPlayer1.PlayMusic("level" + std::to_string(g.Level) + ".mid");
}

void ClearScreen(Game& g) {
  g.DXDraw1.FillBlack();
  g.DXDraw1.Present();
}

void EraseHero(Game& g) { g.DXDraw1.DrawImage(g.DXImageList1, Losch, g.HeroX - 10, g.HeroY - 10); }

// Every tick, before the sprites move: rows 1 to 18 only, so the status
// line's rows are never touched.
void RedrawChangingCells(Game& g) {
  for (int r = 1; r <= ChangingRows; ++r)
    for (int k = 1; k <= ChangingColumns; ++k) {
      const int picture = PictureOf(ChangingPicture, g.Maze.Read(r, k, g.Level));
      if (picture != NoPicture) g.DXDraw1.DrawImage(g.DXImageList1, picture, CellLeft(k), CellTop(r));
    }
}

int CellUnder(const Game& g, int x, int y) { return g.Maze.Read(CellOf(y), CellOf(x), g.Level); }
