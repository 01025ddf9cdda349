// The pattern every ghost step follows: erase the ghost, read the maze
// around it, (choose,) take the wanted way, move at most one pixel, pass a
// tunnel, and draw it.
#include "core/directions.h"
#include "core/game.h"
#include "ghosts/ghosts.h"
#include "maze/maze.h"

namespace {

constexpr int GhostEraser = 103;  // loschghost.bmp: the ghost's silhouette in black
constexpr int TunnelLeftMouth = 300, TunnelRightMouth = 301;

int CellAt(const Game& g, int row, int col) { return g.Maze.Read(row, col, g.Level); }
// A ghost may enter the same cells as the hero.
bool Passable(const Game& g, int row, int col) { return IsPassable(CellAt(g, row, col)); }

// On the grid: a multiple of 10 within the screen.
bool OnGrid(int v, int max) { return v >= 0 && v <= max && v % 10 == 0; }

void Erase(Game& g, const GhostRef& gh) {
  g.DXDraw1.DrawImage(g.DXImageList1, GhostEraser, gh.X - 10, gh.Y - 10);
}

void Shift(const GhostRef& gh, int dir, int pixels) {
  switch (dir) {
    case Up: gh.Y -= pixels; break;
    case Down: gh.Y += pixels; break;
    case Right: gh.X += pixels; break;
    case Left: gh.X -= pixels; break;
    default: break;
  }
}

int Reverse(int dir) {
  constexpr int reverse[] = {0, Down, Up, Left, Right};
  return dir >= 1 && dir <= 4 ? reverse[dir] : 0;
}

// Puts the ghost beside the other mouth of every row that holds one (the
// last such row wins), shows it there in its down picture at once.
bool PassTunnel(Game& g, const GhostRef& gh, int to, int landingOffset) {
  bool passed = false;
  for (int row = 1; row <= 20; ++row)
    for (int col = 1; col <= 32; ++col) {
      if (CellAt(g, row, col) != to) continue;
      Erase(g, gh);
      gh.Y = 10 * row;
      gh.X = 10 * col + landingOffset;
      g.DXDraw1.DrawImage(g.DXImageList1, gh.Pictures.Down(), gh.X - 10, gh.Y - 10);
      g.DXDraw1.Present();
      passed = true;
      break;  // only the first mouth of a row
    }
  return passed;
}

}  // namespace

bool GhostStepFlags::Open(int dir) const {
  switch (dir) {
    case Up: return OpenUp;
    case Down: return OpenDown;
    case Right: return OpenRight;
    case Left: return OpenLeft;
    default: return false;
  }
}

GhostStepFlags OpenGhostStep(Game& g, const GhostRef& gh) {
  GhostStepFlags f;
  Erase(g, gh);

  f.AlignedX = OnGrid(gh.X, 320);
  f.AlignedY = OnGrid(gh.Y, 200);
  const int row = CellOf(gh.Y), col = CellOf(gh.X);
  // Between cell centres the ghost may go either way along its corridor
  // without looking at the maze; on a centre the four neighbours decide.
  if (f.AlignedX) f.OpenUp = f.OpenDown = true;
  if (f.AlignedY) f.OpenLeft = f.OpenRight = true;
  if (f.AlignedX) {
    if (!Passable(g, row, col + 1)) f.OpenRight = false;
    if (!Passable(g, row, col - 1)) f.OpenLeft = false;
  }
  if (f.AlignedY) {
    if (!Passable(g, row + 1, col)) f.OpenDown = false;
    if (!Passable(g, row - 1, col)) f.OpenUp = false;
  }
  return f;
}

void ApplyWantedDir(const GhostRef& gh, const GhostStepFlags& f) {
  if (f.Open(*gh.WantedDir)) gh.Dir = *gh.WantedDir;
}

void MoveGhost(const GhostRef& gh, GhostStepFlags& f) {
  if (!f.Open(gh.Dir)) return;
  // A ghost that may not move this tick still counts as moved.
  Shift(gh, gh.Dir, gh.MayMove);
  f.MovedOrTurned = true;
}

void Unstick(const GhostRef& gh, const GhostStepFlags& f) {
  // Left, down, right, up: the first open way that does not turn the ghost
  // back becomes its wish and it steps there at once; its direction follows
  // in the next step. With none, the wish is left at up.
  for (int dir : {Left, Down, Right, Up}) {
    *gh.WantedDir = dir;
    if (f.Open(dir) && gh.Dir != Reverse(dir)) {
      Shift(gh, dir, gh.MayMove);
      return;
    }
  }
}

void GhostTunnel(Game& g, const GhostRef& gh) {
  // The ghost looks for a mouth where the hero's probe point would lie if he
  // stood on the ghost, so when it passes depends on how the hero is heading.
  auto testCell = [&] { return CellUnder(g, gh.X + g.ProbeDX, gh.Y + g.ProbeDY); };
  g.TunnelFlag = 0;
  if (testCell() == TunnelLeftMouth && PassTunnel(g, gh, TunnelRightMouth, -10)) g.TunnelFlag = 1;
  if (g.TunnelFlag == 0 && testCell() == TunnelRightMouth) PassTunnel(g, gh, TunnelLeftMouth, +10);
}
