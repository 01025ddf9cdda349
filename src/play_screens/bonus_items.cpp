// Bonus items: up to three times a level a cherry, a strawberry, an apple, a
// hamburger or an extra life may appear in the bonus cell below the ghost
// house, and the next decision takes an uneaten one away again.
#include "core/game.h"
#include "play_screens/play_screens.h"

namespace {

constexpr int BonusRow = 10, BonusCol = 16;  // drawn at (150, 90)
constexpr int BonusX = 150, BonusY = 90;
constexpr int MaxAttempts = 3;  // per level

// The code an attempt places, by Random(12); 0 places nothing.
constexpr int ItemByDraw[12] = {
    0,                   // nothing: the attempt is used up all the same
    201, 201, 201, 201,  // cherry
    202, 202, 202,       // strawberry
    203, 203,            // apple
    204,                 // hamburger
    205,                 // extra life
};

struct ItemPicture {
  int Code;
  int Image;  // in DXImageList1
};
constexpr ItemPicture ItemPictures[] = {
    {201, 47},   // kirsche.bmp
    {202, 43},   // erdbeere.bmp
    {203, 42},   // apfel.bmp
    {204, 57},   // hamburger.bmp
    {205, 102},  // zusatzleben.bmp
};

int BonusCell(const Game& g) { return g.Maze.Read(BonusRow, BonusCol, g.Level); }
void SetBonusCell(Game& g, int code) { g.Maze.Write(BonusRow, BonusCol, g.Level, code); }

}  // namespace

void BonusItemDecision(Game& g) {
  if (BonusCell(g) > 2) {
    // An uneaten item goes. The whole points box is blackened with it, and
    // the walls beside the bonus cell lose those pixels until the maze is
    // drawn in full again.
    SetBonusCell(g, 0);
    g.DXDraw1.SetBrushStyle(BrushStyle::Solid);
    g.DXDraw1.SetBrushColor(clBlack);
    g.DXDraw1.FillRect(145, 90, 175, 101);
    g.DXDraw1.ReleaseCanvas();
  } else if (g.FruitsShown < MaxAttempts) {
    SpawnBonusItem(g);
  }
}

void SpawnBonusItem(Game& g) {
  const int cell = BonusCell(g);
  if (cell != 0 && cell != 2) {
    // Whatever else lies there (a power pellet, say) is cleared away, and
    // this call makes no attempt.
    SetBonusCell(g, 0);
    return;
  }
  if (g.FruitsShown >= MaxAttempts) return;

  const int placed = ItemByDraw[g.Random(12)];
  // An item laid on a pellet takes its place for good in this level.
  if (placed != 0) SetBonusCell(g, placed);
  for (const ItemPicture& item : ItemPictures)
    if (BonusCell(g) == item.Code) g.DXDraw1.DrawImage(g.DXImageList1, item.Image, BonusX, BonusY);
  g.FruitsShown += 1;
}
