#include "brushes.h"

#include <algorithm>
#include <cstdlib>

namespace art {

// A colour from a run of stops at t (0..256), dithered between the two
// stops it falls between.
Rgb Ramp(const std::vector<Rgb>& stops, int t, int x, int y) {
  const int segments = int(stops.size()) - 1;
  t = std::clamp(t, 0, 256);
  const int pos = t * segments * 16 / 256;  // in sixteenths of a segment
  const int seg = std::min(segments - 1, pos / 16);
  return Dither(stops[std::size_t(seg)], stops[std::size_t(seg) + 1], pos - seg * 16, x, y);
}

// A sky: the run of stops from y0 down to y1.
void SkyRamp(Picture& p, int y0, int y1, const std::vector<Rgb>& stops) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < p.w; ++x) p.Set(x, y, Ramp(stops, (y - y0) * 256 / std::max(1, y1 - y0), x, y));
}

// Brightens or darkens a colour by a signed amount on all channels.
Rgb Lift(Rgb c, int d) {
  auto f = [d](int v) { return std::uint8_t(std::clamp(v + d, 0, 255)); };
  return {f(c.r), f(c.g), f(c.b)};
}

// Distances in whole pixels: the integer square root, rounded to nearest.
int Isqrt(int v) {
  if (v <= 0) return 0;
  int r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return (v - r * r > r) ? r + 1 : r;  // v >= (r + 1/2)^2 rounds up
}

// The direction of (dx, dy) as a "diamond angle": 0 along +x, rising
// clockwise (y grows downward) to 4 * steps for a full turn. Integer maths,
// so every machine paints the same rays and stones.
int DiamondAngle(int dx, int dy, int steps) {
  const int s = std::abs(dx) + std::abs(dy);
  if (s == 0) return 0;
  if (dy >= 0) return dx >= 0 ? dy * steps / s : steps + (-dx) * steps / s;
  return dx < 0 ? 2 * steps + (-dy) * steps / s : 3 * steps + dx * steps / s;
}

// A filled, shaded ball of leaves or cloud: lit side toward (lx, ly).
void Ball(Picture& p, int cx, int cy, int r, Rgb dark, Rgb mid, Rgb light, int lx, int ly, Dice& dice) {
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      const int dx = x - cx, dy = y - cy;
      const int wobble = dice.Below(3);
      if (dx * dx + dy * dy > r * r + wobble * r) continue;
      // Light: how far the point lies toward the light side, -16..16.
      const int lit = (dx * lx + dy * ly) * 16 / std::max(1, r * Isqrt(lx * lx + ly * ly));
      Rgb c = lit > 6 ? light : lit > -4 ? mid : dark;
      if (lit > 2 && lit <= 6) c = Dither(mid, light, (lit - 2) * 4, x, y);
      if (lit > -8 && lit <= -4) c = Dither(dark, mid, (lit + 8) * 4, x, y);
      p.Set(x, y, c);
    }
}

// A stone wall of bricks, lit from the left, between x0..x1 and y0..y1.
void StoneWall(Picture& p, int x0, int y0, int x1, int y1, int brickW, int brickH, Rgb base, int light0, Dice& dice) {
  for (int y = y0; y < y1; ++y) {
    const int row = (y - y0) / brickH;
    const int offset = (row % 2) * (brickW / 2);
    for (int x = x0; x < x1; ++x) {
      if (!p.Inside(x, y)) continue;
      const int col = (x - x0 + offset) / brickW;
      const bool mortarH = (y - y0) % brickH == brickH - 1;
      const bool mortarV = (x - x0 + offset) % brickW == brickW - 1;
      // Each brick keeps its own tone.
      const std::uint32_t h = std::uint32_t(row * 7919 + col * 104729);
      const int tone = int((h ^ (h >> 5)) % 25) - 12;
      const int side = light0 - (x - x0) * light0 * 2 / std::max(1, x1 - x0);
      Rgb c = Lift(base, tone + side);
      if (mortarH || mortarV) c = Lift(base, -50 + side / 2);
      else if ((y - y0) % brickH == 0) c = Lift(c, 14);  // lit upper edge
      if (dice.Below(9) == 0) c = Lift(c, -10);         // grit
      p.Set(x, y, c);
    }
  }
}

}  // namespace art
