// Maze tiles: the empty cell, the two pellets and the wall pieces.
//
// A wall piece is a shape of wall pixels in its 10x10 cell: red inside, a
// blue rim of one pixel wherever the wall meets the open floor. Where the
// wall goes on into the next cell, its fill runs to that edge, and the
// pixel beyond the edge counts as wall when the edge pixel is wall — so
// no rim is drawn along a seam and neighbouring pieces join into one wall.
#include <array>

#include "families.h"

namespace art {

namespace {

enum Edge : unsigned { EdgeUp = 1, EdgeDown = 2, EdgeLeft = 4, EdgeRight = 8 };

struct Shape {
  std::array<std::array<bool, 10>, 10> wall{};  // [y][x]
  unsigned goes = 0;

  void Rect(int x0, int y0, int x1, int y1) {  // inclusive corners
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) wall[y][x] = true;
  }
  bool WallAt(int x, int y) const {
    if (x < 0) return (goes & EdgeLeft) && wall[y][0];
    if (x > 9) return (goes & EdgeRight) && wall[y][9];
    if (y < 0) return (goes & EdgeUp) && wall[0][x];
    if (y > 9) return (goes & EdgeDown) && wall[9][x];
    return wall[y][x];
  }
};

// Cuts a rounded outer corner: the corner pixel at (cx, cy), stepping
// inward by (dx, dy). Radius 1 cuts one pixel, 2 three, 3 six.
void RoundCorner(Shape& s, int cx, int cy, int dx, int dy, int radius) {
  static const int cut[3][6][2] = {
      {{0, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
      {{0, 0}, {1, 0}, {0, 1}, {-1, -1}, {-1, -1}, {-1, -1}},
      {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}},
  };
  for (const auto& c : cut[radius - 1]) {
    if (c[0] < 0) break;
    s.wall[cy + c[1] * dy][cx + c[0] * dx] = false;
  }
}

// A thick piece: the 8-pixel wall (pixels 1..8) with an arm to every edge
// it goes on through. Where two arms meet at a corner of the cell the floor
// shows through as an inner corner, unless the piece is the corner of a
// solid block (fillBetween). Outer corners, where the wall goes on through
// neither side, are rounded by the radius.
Shape Thick(unsigned goes, bool fillBetween, int radius) {
  Shape s;
  s.goes = goes;
  s.Rect(1, 1, 8, 8);
  if (goes & EdgeUp) s.Rect(1, 0, 8, 0);
  if (goes & EdgeDown) s.Rect(1, 9, 8, 9);
  if (goes & EdgeLeft) s.Rect(0, 1, 0, 8);
  if (goes & EdgeRight) s.Rect(9, 1, 9, 8);
  struct Corner {
    unsigned a, b;
    int x, y, dx, dy;
  };
  const Corner corners[4] = {{EdgeUp, EdgeLeft, 0, 0, 1, 1},
                             {EdgeUp, EdgeRight, 9, 0, -1, 1},
                             {EdgeDown, EdgeLeft, 0, 9, 1, -1},
                             {EdgeDown, EdgeRight, 9, 9, -1, -1}};
  for (const Corner& c : corners) {
    const bool onA = goes & c.a, onB = goes & c.b;
    if (onA && onB && fillBetween) s.wall[c.y][c.x] = true;
    if (!onA && !onB && radius > 0) RoundCorner(s, c.x + c.dx, c.y + c.dy, c.dx, c.dy, radius);
  }
  return s;
}

// Bands of a thin bar: upper/left half pixels 1..4, lower/right half 5..8.
constexpr int kNear0 = 1, kNear1 = 4, kFar0 = 5, kFar1 = 8;

Shape ThinBar(bool horizontal, bool far) {
  Shape s;
  const int a = far ? kFar0 : kNear0, b = far ? kFar1 : kNear1;
  if (horizontal) {
    s.goes = EdgeLeft | EdgeRight;
    s.Rect(0, a, 9, b);
  } else {
    s.goes = EdgeUp | EdgeDown;
    s.Rect(a, 0, b, 9);
  }
  return s;
}

// A thin corner: a horizontal bar in the lower or upper half that leaves
// through the left or right edge, joined to a vertical bar in the left or
// right half that leaves through the top or bottom edge. The outside of the
// bend is rounded off by one pixel.
Shape ThinCorner(bool lowerBar, bool rightBar, bool goesRight, bool goesDown) {
  Shape s;
  s.goes = (goesRight ? EdgeRight : EdgeLeft) | (goesDown ? EdgeDown : EdgeUp);
  const int hy0 = lowerBar ? kFar0 : kNear0, hy1 = lowerBar ? kFar1 : kNear1;
  const int vx0 = rightBar ? kFar0 : kNear0, vx1 = rightBar ? kFar1 : kNear1;
  if (goesRight)
    s.Rect(vx0, hy0, 9, hy1);
  else
    s.Rect(0, hy0, vx1, hy1);
  if (goesDown)
    s.Rect(vx0, hy0, vx1, 9);
  else
    s.Rect(vx0, 0, vx1, hy1);
  s.wall[goesDown ? hy0 : hy1][goesRight ? vx0 : vx1] = false;
  return s;
}

// A thin bar that runs straight through and meets a thick wall on one side:
// the bar's own half plus the thick arm out to that edge.
Shape ThinMeetsThick(Edge side) {
  Shape s;
  switch (side) {
    case EdgeRight:  // bar in the right half, thick wall to the right
      s = ThinBar(false, true);
      s.Rect(kFar0, 1, 9, 8);
      break;
    case EdgeLeft:
      s = ThinBar(false, false);
      s.Rect(0, 1, kNear1, 8);
      break;
    case EdgeDown:
      s = ThinBar(true, true);
      s.Rect(1, kFar0, 8, 9);
      break;
    case EdgeUp:
      s = ThinBar(true, false);
      s.Rect(1, 0, 8, kNear1);
      break;
  }
  s.goes |= side;
  return s;
}

Shape ShapeOf(int code) {
  switch (code) {
    // Corners of solid blocks, rounded outside.
    case 10: return Thick(EdgeRight | EdgeDown, true, 3);
    case 11: return Thick(EdgeLeft | EdgeDown, true, 3);
    case 12: return Thick(EdgeRight | EdgeUp, true, 3);
    case 13: return Thick(EdgeLeft | EdgeUp, true, 3);
    // Thin bars.
    case 14: return ThinBar(true, false);
    case 15: return ThinBar(true, true);
    case 16: return ThinBar(false, false);
    case 17: return ThinBar(false, true);
    // Thin corners: lower/upper bar, right/left bar, going right/left, down/up.
    case 18: return ThinCorner(true, true, true, true);
    case 19: return ThinCorner(true, false, false, true);
    case 20: return ThinCorner(false, false, false, false);
    case 21: return ThinCorner(false, true, true, false);
    // Bends of a thick wall, with the floor showing in the inner corner.
    case 22: return Thick(EdgeLeft | EdgeDown, false, 2);
    case 23: return Thick(EdgeRight | EdgeDown, false, 2);
    case 24: return Thick(EdgeRight | EdgeUp, false, 2);
    case 25: return Thick(EdgeLeft | EdgeUp, false, 2);
    // Junctions of thick walls.
    case 26: return Thick(EdgeUp | EdgeDown | EdgeRight, false, 0);
    case 27: return Thick(EdgeUp | EdgeDown | EdgeLeft, false, 0);
    // A thin bar meeting a thick wall.
    case 28: return ThinMeetsThick(EdgeRight);
    case 29: return ThinMeetsThick(EdgeLeft);
    case 70: return ThinMeetsThick(EdgeDown);
    case 71: return ThinMeetsThick(EdgeUp);
    // More thin corners, for bars that keep to other halves of their cells.
    case 72: return ThinCorner(false, false, false, true);
    case 73: return ThinCorner(false, true, true, true);
    case 74: return ThinCorner(false, true, false, false);
    case 75: return ThinCorner(false, false, true, false);
    case 76: return ThinCorner(false, true, false, true);
    case 77: return ThinCorner(false, false, true, true);
    case 78: return ThinCorner(true, true, false, false);
    case 79: return ThinCorner(true, false, true, false);
    // Ends of a thick wall, rounded.
    case 81: return Thick(EdgeLeft, false, 3);
    case 82: return Thick(EdgeRight, false, 3);
    case 83: return Thick(EdgeUp, false, 3);
    case 84: return Thick(EdgeDown, false, 3);
    // Crossing, T junctions and straight pieces.
    case 85: return Thick(EdgeUp | EdgeDown | EdgeLeft | EdgeRight, false, 0);
    case 86: return Thick(EdgeUp | EdgeLeft | EdgeRight, false, 0);
    case 87: return Thick(EdgeDown | EdgeLeft | EdgeRight, false, 0);
    case 88: return Thick(EdgeLeft | EdgeRight, false, 0);
    case 89: return Thick(EdgeUp | EdgeDown, false, 0);
  }
  return Shape{};
}

}  // namespace

Picture EmptyCell() { return Picture(10, 10, White); }

Picture PowerPellet() {
  Picture p(10, 10, White);
  p.Fill(3, 3, 7, 7, Blue);
  return p;
}

Picture Pellet() {
  Picture p(10, 10, White);
  p.Fill(4, 4, 6, 6, PelletGrey);
  return p;
}

Picture WallPiece(int code) {
  const Shape s = ShapeOf(code);
  Picture p(10, 10, White);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      if (!s.wall[y][x]) continue;
      const bool rim = !s.WallAt(x - 1, y) || !s.WallAt(x + 1, y) || !s.WallAt(x, y - 1) || !s.WallAt(x, y + 1);
      p.Set(x, y, rim ? Blue : Red);
    }
  return p;
}

}  // namespace art
