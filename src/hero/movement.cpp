// Steering and moving the hero, one pixel per step, and his passage through
// the tunnels.
#include "core/directions.h"
#include "core/game.h"
#include "hero/hero.h"
#include "maze/maze.h"

namespace {

// The arrow keys in the order they are read: each one held overwrites the
// wish of those before it, so right beats left, left beats down, down beats up.
struct WishKey {
  InputState Key;
  int Dir;
};
constexpr WishKey WishKeys[] = {{KeyUp, Up}, {KeyDown, Down}, {KeyLeft, Left}, {KeyRight, Right}};

// The four moves in the order they are tried, each with the flag that allows
// it and its one-pixel step.
struct Move {
  int Dir;
  int GameState::*Free;
  int DX, DY;
};
constexpr Move Moves[] = {
    {Down, &GameState::DownFree, 0, 1},
    {Up, &GameState::UpFree, 0, -1},
    {Right, &GameState::RightFree, 1, 0},
    {Left, &GameState::LeftFree, -1, 0},
};

// The probe point: the leading edge of the hero's box in his direction,
// pixels from (HeroX, HeroY). On the grid it lies in his own cell; one pixel
// off the grid, in the cell he is entering.
struct ProbeOffset {
  int Dir, DX, DY;
};
constexpr ProbeOffset ProbeOffsets[] = {{Right, 9, 4}, {Left, 0, 4}, {Up, 4, 0}, {Down, 4, 9}};

constexpr int GridLastX = 320, GridLastY = 200;  // the grid points run 0, 10, ... up to these
constexpr int Rows = 20, Columns = 32;           // the tunnel search covers the level file's cells

int ProbeCell(const Game& g) { return CellUnder(g, g.HeroX + g.ProbeDX, g.HeroY + g.ProbeDY); }

bool OnGrid(int v, int last) { return v >= 0 && v <= last && v % 10 == 0; }

// Puts the hero beside the first `mouth` cell of every row that holds one,
// `side` cells to its right (negative: to its left); each landing is drawn
// and shown at once, so with several such rows he ends in the last of them.
bool PassTunnel(Game& g, int mouth, int side) {
  bool passed = false;
  for (int r = 1; r <= Rows; ++r)
    for (int k = 1; k <= Columns; ++k) {
      if (g.Maze.Read(r, k, g.Level) != mouth) continue;
      EraseHero(g);
      g.HeroY = 10 * r;
      g.HeroX = 10 * (k + side);
      DrawHero(g);
      g.DXDraw1.Present();
      passed = true;
      break;
    }
  return passed;
}

}  // namespace

// The flags and the probe come from where the previous step left the hero;
// the move uses them even when a tunnel, a lost life or a level change has
// put him elsewhere in between.
void HeroStep(Game& g) {
  g.DXInput1.PollKeys();
  g.StepCount += 1;
  g.LeftFree = g.RightFree = g.UpFree = g.DownFree = 0;
  g.Turned = 0;
  for (const WishKey& w : WishKeys)
    if (g.DXInput1.IsSet(w.Key)) g.WantedDir = w.Dir;

  HeroChecks(g);
  // After the last level the hero rests: he is neither erased, moved nor
  // drawn. Only at 17: the steps left in the victory's tick run on at
  // levels 18 and up and draw him once more on the black screen.
  if (g.Level == 17) return;

  EraseHero(g);
  for (const Move& m : Moves)
    if (g.WantedDir == m.Dir && g.*m.Free == 1) {
      g.HeroDir = m.Dir;
      g.HeroX += m.DX;
      g.HeroY += m.DY;
      g.Turned = 1;
      break;
    }
  if (g.Turned == 0)
    for (const Move& m : Moves)
      if (g.HeroDir == m.Dir && g.*m.Free == 1) {
        g.HeroX += m.DX;
        g.HeroY += m.DY;
        break;
      }
  // Drawn also when he stood still: his mouth keeps chewing against a wall.
  DrawHero(g);
}

void HeroChecks(Game& g) {
  g.HeroCaught = 0;
  g.TunnelFlag = 1;
  FindFreeDirections(g);
  SetProbeOffsets(g);
  TakeTunnel(g);
  EatCell(g);
  CheckLevelCleared(g);
  AwardBonusLives(g);
  MeasureGhostDistances(g);
  CheckGhostContact(g);
}

// Between grid points the hero may go on or turn back along his axis; on a
// grid point he may step only into a passable neighbour, and only there can
// he turn onto the other axis. Outside the store every cell reads empty, so
// a border that a level leaves open lets him run off the screen.
void FindFreeDirections(Game& g) {
  const bool alignedX = OnGrid(g.HeroX, GridLastX);
  const bool alignedY = OnGrid(g.HeroY, GridLastY);
  const int row = CellOf(g.HeroY), col = CellOf(g.HeroX);
  auto passable = [&](int r, int k) { return IsPassable(g.Maze.Read(r, k, g.Level)); };

  if (alignedX) g.UpFree = g.DownFree = 1;
  if (alignedY) g.LeftFree = g.RightFree = 1;
  if (alignedX) {
    if (!passable(row, col + 1)) g.RightFree = 0;
    if (!passable(row, col - 1)) g.LeftFree = 0;
  }
  if (alignedY) {
    if (!passable(row + 1, col)) g.DownFree = 0;
    if (!passable(row - 1, col)) g.UpFree = 0;
  }
}

// A direction not yet set leaves the offsets as they were.
void SetProbeOffsets(Game& g) {
  for (const ProbeOffset& p : ProbeOffsets)
    if (g.HeroDir == p.Dir) {
      g.ProbeDX = p.DX;
      g.ProbeDY = p.DY;
    }
}

// A 300 mouth leads to the cell left of the 301 mouth, a 301 mouth to the
// cell right of the 300 mouth; the hero keeps his direction. A level puts
// its 300 at the left end of the tunnel row and its 301 at the right end.
// Having come through a 300 the hero does not test for a 301 in the same step.
void TakeTunnel(Game& g) {
  if (ProbeCell(g) == 300 && PassTunnel(g, 301, -1)) g.TunnelFlag = 0;
  if (g.TunnelFlag == 1 && ProbeCell(g) == 301) PassTunnel(g, 300, 1);
}
