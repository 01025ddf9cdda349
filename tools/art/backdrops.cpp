// The painted backdrops of the story, the cut-scene and the victory: the
// forest before Schloss Geisterhof (whole, grey, destroyed), the castle's
// dungeon with and without Mumpel, and the god on his throne. Painted by
// code with ordered dithering between neighbouring tones, light from the
// moon or the torches, and nearer things larger and brighter.
#include <algorithm>
#include <cstdlib>

#include "families.hpp"

namespace art {

namespace {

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

// --- The forest before the castle ----------------------------------------

constexpr Rgb kTrunkDark{72, 12, 16}, kTrunk{140, 28, 24}, kTrunkLit{196, 64, 48};

void Moon(Picture& p, int cx, int cy, int r) {
  for (int y = cy - 3 * r; y <= cy + 3 * r; ++y)
    for (int x = cx - 3 * r; x <= cx + 3 * r; ++x) {
      if (!p.Inside(x, y)) continue;
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d2 <= r * r) {
        Rgb c{244, 240, 200};
        if ((x - cx + 3) * (x - cx + 3) + (y - cy - 2) * (y - cy - 2) <= 6) c = {212, 208, 176};
        if ((x - cx - 4) * (x - cx - 4) + (y - cy + 3) * (y - cy + 3) <= 3) c = {220, 216, 184};
        if ((x - cx) + (y - cy) > r) c = {224, 220, 180};
        p.Set(x, y, c);
      } else {
        // A halo that thins out with distance.
        const int d = Isqrt(d2);
        const int level = std::max(0, 12 - (d - r) * 12 / (2 * r));
        if (level > 0) p.Set(x, y, Dither(p.At(x, y), Mix(p.At(x, y), Rgb{96, 96, 150}, 110), level, x, y));
      }
    }
}

void Stars(Picture& p, int count, int maxY, Dice& dice) {
  for (int i = 0; i < count; ++i) {
    const int x = dice.Below(p.w), y = dice.Below(maxY);
    const int kind = dice.Below(10);
    p.Set(x, y, kind < 6 ? Rgb{150, 150, 190} : kind < 9 ? Rgb{220, 220, 240} : Rgb{255, 250, 200});
    if (kind == 9) {
      p.Set(x - 1, y, {110, 110, 160}), p.Set(x + 1, y, {110, 110, 160});
      p.Set(x, y - 1, {110, 110, 160}), p.Set(x, y + 1, {110, 110, 160});
    }
  }
}

// A ridge of far trees: a jagged silhouette in one colour.
void TreeLine(Picture& p, int baseY, int height, Rgb colour, Dice& dice) {
  int h = height / 2;
  for (int x = 0; x < p.w; ++x) {
    if (x % 3 == 0) h = std::clamp(h + dice.Range(-3, 3), height / 3, height);
    const int spike = (x % 7 == 3) ? 3 : (x % 7 == 2 || x % 7 == 4) ? 1 : 0;
    for (int y = baseY - h - spike; y < baseY; ++y) p.Set(x, y, colour);
  }
}

// One tree: a red trunk lit from the left and a crown of shaded balls.
void Tree(Picture& p, int x, int groundY, int height, int trunkW, int crownR, int depth, Dice& dice) {
  // depth 0 is nearest; further trees are darker and bluer.
  auto fade = [depth](Rgb c) { return Mix(c, Rgb{20, 24, 48}, depth * 70); };
  const int top = groundY - height;
  for (int y = top; y < groundY; ++y)
    for (int dx = 0; dx < trunkW; ++dx) {
      Rgb c = dx == 0 ? kTrunkLit : dx == trunkW - 1 ? kTrunkDark : kTrunk;
      if (dx == 1 && trunkW > 3) c = Dither(kTrunk, kTrunkLit, 6, x + dx, y);
      if (dx >= trunkW - 2 && trunkW > 3) c = Dither(kTrunk, kTrunkDark, 10, x + dx, y);
      if ((y * 7 + dx * 3) % 11 == 0 && dx > 0 && dx < trunkW - 1) c = kTrunkDark;  // bark
      p.Set(x + dx, y, fade(c));
    }
  // Roots spreading a little at the foot.
  p.Set(x - 1, groundY - 1, fade(kTrunkLit)), p.Set(x + trunkW, groundY - 1, fade(kTrunkDark));
  if (depth == 0) {
    p.Set(x - 2, groundY - 1, fade(kTrunk)), p.Set(x - 1, groundY - 2, fade(kTrunkLit));
    p.Set(x + trunkW + 1, groundY - 1, fade(kTrunkDark)), p.Set(x + trunkW, groundY - 2, fade(kTrunkDark));
    // Two boughs reaching up into the crown.
    for (int k = 0; k < crownR * 2 / 3; ++k) {
      const int by = top + height / 4 - k;
      p.Set(x - k, by, fade(kTrunkLit)), p.Set(x - k, by + 1, fade(kTrunk));
      p.Set(x + trunkW - 1 + k, by - 3, fade(kTrunk)), p.Set(x + trunkW - 1 + k, by - 2, fade(kTrunkDark));
    }
  }
  // The crown: a heap of leaf balls lit from the upper left.
  const Rgb dark = fade({4, 26, 16}), mid = fade({16, 60, 32}), light = fade({48, 108, 56});
  const int cx = x + trunkW / 2, cy = top;
  for (int i = 0; i < 7; ++i) {
    const int bx = cx + dice.Range(-crownR, crownR), by = cy + dice.Range(-crownR, crownR / 2);
    Ball(p, bx, by, crownR * 2 / 3 + dice.Below(3), dark, mid, light, -1, -2, dice);
  }
  Ball(p, cx, cy - crownR / 2, crownR * 2 / 3, dark, mid, light, -1, -2, dice);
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

// The castle on the right: a wall with battlements, a tower and a gate.
// Destroyed, it is a broken stump over a heap of rubble under smoke.
void Castle(Picture& p, bool destroyed, Dice& dice) {
  const Rgb stone{104, 104, 120};
  const int x0 = 226, groundY = 146;
  if (!destroyed) {
    StoneWall(p, x0, 62, 320, groundY, 12, 6, stone, 18, dice);
    // Battlements.
    for (int x = x0; x < 320; x += 12) StoneWall(p, x, 54, x + 7, 62, 7, 4, stone, 18, dice);
    // The tower, taller, with a slate roof and a lit window.
    StoneWall(p, 282, 28, 316, groundY, 10, 6, Lift(stone, -8), 10, dice);
    for (int y = 6; y < 28; ++y) {
      const int half = (y - 6) * 20 / 22;
      for (int x = 299 - half; x <= 299 + half; ++x)
        p.Set(x, y, x < 299 ? Dither(Rgb{60, 56, 96}, Rgb{84, 80, 128}, (x - (299 - half)) * 16 / std::max(1, half), x, y)
                            : Rgb{44, 40, 72});
    }
    p.Fill(299, 2, 300, 6, {80, 64, 40});
    p.Fill(300, 2, 305, 4, {200, 32, 32});  // pennant
    p.Fill(295, 48, 302, 60, {24, 20, 28});
    p.Fill(296, 49, 301, 59, {232, 184, 72});
    p.Fill(298, 49, 299, 59, {120, 72, 24});
    p.Fill(296, 53, 301, 54, {120, 72, 24});
    // The gate: a round arch of dark wood with iron bands.
    const int gx = 244, gw = 30, gy = 104;
    for (int y = gy - 4; y < groundY; ++y)
      for (int x = gx - 3; x < gx + gw + 3; ++x) {
        const int dx = 2 * x - (2 * gx + gw - 1), dy = y - (gy + gw / 2);
        const bool inArch = dy >= 0 || dx * dx + 4 * dy * dy <= (gw + 6) * (gw + 6);
        const bool inDoor = dy >= 0 ? (x >= gx && x < gx + gw) : dx * dx + 4 * dy * dy <= gw * gw;
        if (!inArch) continue;
        if (!inDoor) {
          p.Set(x, y, ((x + y) % 5 == 0) ? Rgb{80, 80, 92} : Rgb{150, 150, 160});  // arch stones
          continue;
        }
        Rgb c = ((x - gx) % 6 == 0) ? Rgb{44, 24, 12} : Rgb{104, 60, 28};
        if ((x - gx) % 6 == 1) c = Rgb{128, 80, 40};
        if (y == gy + 6 || y == gy + 26 || y == gy + 36) c = {56, 56, 64};
        p.Set(x, y, c);
      }
    // Torches beside the gate, with their glow on the wall.
    for (int tx : {236, 282}) {
      for (int y = 96; y < 140; ++y)
        for (int x = tx - 16; x < tx + 16; ++x) {
          if (!p.Inside(x, y)) continue;
          const int d = Isqrt((x - tx) * (x - tx) + (y - 108) * (y - 108));
          if (d < 16) p.Set(x, y, Dither(p.At(x, y), Mix(p.At(x, y), Rgb{255, 176, 64}, 90), 16 - d, x, y));
        }
      p.Fill(tx - 1, 108, tx + 1, 116, {72, 40, 16});
      p.Set(tx - 1, 106, {255, 200, 40}), p.Set(tx, 106, {255, 232, 120});
      p.Set(tx, 105, {255, 160, 32}), p.Set(tx - 1, 107, {255, 128, 24}), p.Set(tx, 107, {255, 200, 40});
    }
    return;
  }
  // Destroyed: the wall broken down brick by brick to a ragged stump, the
  // tower snapped off, the gate buried under rubble, smoke and embers.
  for (int col = 0; col * 12 + x0 < 320; ++col) {
    const int bx = x0 + col * 12;
    int top = 78 + dice.Below(6) * 6;
    if (bx >= 240 && bx < 280) top = std::max(top, 116);  // the breach where the gate stood
    for (int step = 0; step < 2; ++step) {  // ragged: half bricks stand a course higher
      const int sx = bx + step * 6, st = top - (dice.Below(3) == 0 ? 6 : 0);
      StoneWall(p, sx, st, sx + 6, groundY, 12, 6, stone, 6, dice);
      for (int x = sx; x < sx + 6; ++x) p.Set(x, st, Lift(stone, 30));  // broken edge catches the moon
    }
  }
  // The stump of the tower, snapped off at a slant.
  for (int x = 282; x < 316; ++x) {
    const int top = 64 + (x - 282) * 2 / 3 + ((x * 7) % 5);
    StoneWall(p, x, top, x + 1, groundY, 10, 6, Lift(stone, -8), 4, dice);
    p.Set(x, top, Lift(stone, 24));
  }
  // Rubble heaped along the foot, highest before the breach.
  for (int i = 0; i < 260; ++i) {
    const int rx = dice.Range(x0 - 30, 319);
    const int heap = std::max(0, 26 - std::abs(rx - 262) / 3);
    const int ry = groundY + 4 - dice.Below(std::max(2, heap));
    const int r = 1 + dice.Below(3);
    const Rgb c = Lift(stone, dice.Range(-44, 16));
    for (int y = ry - r; y <= ry + r; ++y)
      for (int x = rx - r - 1; x <= rx + r + 1; ++x)
        if ((x - rx) * (x - rx) + 2 * (y - ry) * (y - ry) <= r * r + 1)
          p.Set(x, y, y < ry ? Lift(c, 18) : x > rx ? Lift(c, -20) : c);
  }
  // Fires in the ruin: a glow, then flames.
  for (int fx : {250, 276, 304}) {
    const int fy = 132 - (fx % 3) * 4;
    for (int y = fy - 20; y < fy + 14; ++y)
      for (int x = fx - 20; x < fx + 20; ++x) {
        if (!p.Inside(x, y)) continue;
        const int d = Isqrt((x - fx) * (x - fx) + (y - fy) * (y - fy));
        if (d < 20) p.Set(x, y, Dither(p.At(x, y), Mix(p.At(x, y), Rgb{255, 120, 32}, 120), (20 - d) * 12 / 20, x, y));
      }
    const std::vector<std::string> flame = {"...y...", "..yoy..", ".yoWoy.", ".oWWWo.", "yorWroy", ".rrorr."};
    PaintGrid(p, fx - 3, fy - 4, flame, {{'y', {255, 208, 48}}, {'o', {255, 136, 24}}, {'W', {255, 244, 200}}, {'r', {200, 48, 16}}});
  }
  // Smoke rising and drifting to the left in the night wind.
  for (int src : {250, 300})
    for (int i = 0; i < 34; ++i) {
      const int sy = 118 - i * 4, sx = src - i * i / 14 + (i % 3);
      const int r = 3 + i / 4;
      const int thick = std::max(3, 14 - i / 3);
      for (int y = sy - r; y <= sy + r; ++y)
        for (int x = sx - r; x <= sx + r; ++x)
          if (p.Inside(x, y) && (x - sx) * (x - sx) + (y - sy) * (y - sy) <= r * r) {
            const Rgb smoke = (x - sx) + (y - sy) < 0 ? Rgb{112, 108, 120} : Rgb{72, 68, 80};
            p.Set(x, y, Dither(p.At(x, y), smoke, thick, x, y));
          }
    }
  for (int i = 0; i < 40; ++i) {
    const int ex = dice.Range(232, 318), ey = dice.Range(60, 140);
    p.Set(ex, ey, dice.Below(2) ? Rgb{255, 120, 16} : Rgb{255, 200, 48});
  }
}

Picture ForestScene(bool destroyed) {
  Picture p(320, 170, kBlack);
  Dice dice(0x5C4105u);
  SkyRamp(p, 0, 124, {{4, 4, 20}, {10, 10, 40}, {22, 20, 64}, {40, 34, 88}, {64, 48, 104}});
  Stars(p, 90, 90, dice);
  Moon(p, 56, 30, 11);
  Dice hills(0x41u);
  TreeLine(p, 112, 22, {28, 36, 64}, hills);
  TreeLine(p, 126, 20, {16, 28, 40}, hills);
  // Ground: moonlit grass with yellow patches and a yellow path to the gate.
  for (int y = 120; y < 170; ++y)
    for (int x = 0; x < 320; ++x) {
      const int near = (y - 120) * 16 / 50;  // nearer ground is brighter
      Rgb grass = Dither(Rgb{10, 40, 20}, Rgb{30, 80, 30}, near, x, y);
      const int pathCentre = 259 - (169 - y) * (259 - 150) / 49;
      const int pathHalf = 4 + (y - 120) * 18 / 50;
      const int patch = (x * 13 + y * 29 + (x / 7) * (y / 5) * 17) % 97;
      if (std::abs(x - pathCentre) < pathHalf) grass = Dither(Rgb{128, 108, 36}, Rgb{192, 168, 60}, near, x, y);
      else if (patch < 6) grass = Dither(Rgb{120, 112, 32}, Rgb{176, 160, 48}, near, x, y);
      else if (patch < 10) grass = Rgb{52, 104, 36};
      p.Set(x, y, grass);
    }
  Castle(p, destroyed, dice);
  // Far trees first, then nearer ones, larger and brighter.
  Dice trees(0x7EE5u);
  for (int i = 0; i < 9; ++i) Tree(p, 10 + i * 24 + trees.Below(8), 128, 30 + trees.Below(8), 3, 9, 2, trees);
  // Night mist lying between the far trees and the near ones.
  for (int y = 112; y < 136; ++y)
    for (int x = 0; x < 226; ++x) {
      const int level = 6 - std::abs(y - 124) / 2;
      if (level > 0) p.Set(x, y, Dither(p.At(x, y), Mix(p.At(x, y), Rgb{120, 128, 168}, 100), level, x, y));
    }
  for (int i = 0; i < 6; ++i) Tree(p, 4 + i * 38 + trees.Below(10), 142, 48 + trees.Below(10), 4, 13, 1, trees);
  const int nearX[4] = {-6, 70, 150, 206};
  for (int x : nearX) Tree(p, x + trees.Below(8), 168, 86 + trees.Below(12), 7, 19, 0, trees);
  // Grass tufts in front.
  for (int x = 0; x < 320; x += 3) {
    const int h = 1 + (x * 7 % 5);
    for (int y = 169 - h; y < 170; ++y) p.Set(x + (y % 2), y, {64, 136, 48});
  }
  return p;
}

// --- The dungeon -----------------------------------------------------------

}  // namespace

Picture CastleForest() { return ForestScene(false); }

Picture CastleForestGrey() {
  Picture p = CastleForest();
  for (Rgb& c : p.px) {
    const auto g = std::uint8_t((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000);
    c = {g, g, g};
  }
  return p;
}

Picture CastleForestDestroyed() { return ForestScene(true); }

Picture CastleInterior(bool heroHeld) {
  Picture p(250, 150, kBlack);
  Dice dice(0xD0C0u);
  const int floorY = 118;
  StoneWall(p, 0, 0, 250, floorY, 16, 8, {112, 112, 120}, 0, dice);
  // The floor: flagstones running toward the back.
  for (int y = floorY; y < 150; ++y)
    for (int x = 0; x < 250; ++x) {
      const int depth = y - floorY;  // 0 far .. 31 near
      const int u = (x - 125) * 32 / (16 + depth);
      const bool seamV = ((u % 12) + 12) % 12 == 0;
      const bool seamH = depth == 3 || depth == 9 || depth == 18 || depth == 30;
      Rgb c = Dither(Rgb{56, 52, 60}, Rgb{92, 88, 96}, std::min(16, depth / 2), x, y);
      if (seamV || seamH) c = {36, 32, 40};
      p.Set(x, y, c);
    }
  p.Fill(0, floorY, 250, floorY + 1, {40, 36, 44});
  // The cell: a round-topped opening with the dark room behind it.
  const int cx0 = 88, cx1 = 162, cTop = 38;
  const int mid = (cx0 + cx1) / 2, half = (cx1 - cx0) / 2;
  auto inOpening = [&](int x, int y) {
    if (x < cx0 || x >= cx1 || y >= floorY) return false;
    const int dx = x - mid, dy = y - (cTop + half);
    return dy >= 0 || dx * dx + dy * dy <= half * half;
  };
  for (int y = cTop - 6; y < floorY; ++y)
    for (int x = cx0 - 6; x < cx1 + 6; ++x) {
      const int dx = x - mid, dy = y - (cTop + half);
      const bool inFrame = (dy >= 0 ? (x >= cx0 - 6 && x < cx1 + 6) : dx * dx + dy * dy <= (half + 6) * (half + 6));
      if (!inFrame) continue;
      if (inOpening(x, y)) {
        // The back of the cell, dim and cold.
        const int back = std::clamp((y - cTop) * 16 / (floorY - cTop), 0, 16);
        Rgb c = Dither(Rgb{20, 18, 30}, Rgb{36, 34, 48}, back, x, y);
        if (((y / 6) + (x / 11)) % 2 == 0 && y % 6 == 0) c = {14, 12, 20};
        if (y > floorY - 10) c = Dither(Rgb{30, 28, 36}, Rgb{44, 40, 50}, (y - floorY + 10), x, y);
        p.Set(x, y, c);
      } else {
        // Dressed stones round the opening.
        // The arch in wedge-shaped stones, the jambs in courses.
        const int ring = dy < 0 ? DiamondAngle(dx, dy, 16) / 3 : x / 8;
        p.Set(x, y, (ring + y / 8) % 2 ? Rgb{150, 150, 156} : Rgb{132, 132, 140});
        if (!inOpening(x - 1, y) && inOpening(x + 1, y)) p.Set(x, y, {70, 70, 80});
      }
    }
  if (!heroHeld) {
    // Where Mumpel sat, a hole goes through the back wall into the night.
    for (int y = 78; y < floorY - 2; ++y)
      for (int x = 108; x < 142; ++x) {
        const int dx = x - 125, dy = y - 100;
        const int r2 = 15 * 15 + (x * 7 + y * 3) % 19;
        if (dx * dx + 2 * dy * dy > r2) continue;
        Rgb c = Dither(Rgb{8, 10, 36}, Rgb{22, 26, 64}, std::clamp((y - 78) / 2, 0, 16), x, y);
        if ((x * 31 + y * 17) % 53 == 0) c = {200, 200, 230};
        p.Set(x, y, c);
        if (dx * dx + 2 * dy * dy > r2 - 40) p.Set(x, y, {60, 56, 70});
      }
    for (int i = 0; i < 18; ++i)  // broken stones on the cell floor
      p.Fill(112 + dice.Below(30), floorY - 3 + dice.Below(3), 114 + dice.Below(30), floorY - 1, Rgb{86, 84, 94});
  } else {
    // Mumpel sits in the cell, looking out through the bars.
    const Rgb key = kWhite;
    p.Blit(BigHero(27, Facing::Right, Mouth::Half), 112, 88, &key);
  }
  // The bars of the gate: iron, lit from the left.
  for (int x = cx0 + 4; x < cx1 - 2; x += 9)
    for (int y = cTop; y < floorY; ++y)
      if (inOpening(x, y) || inOpening(x + 2, y)) {
        p.Set(x, y, {150, 150, 164});
        p.Set(x + 1, y, {88, 88, 100});
        p.Set(x + 2, y, {40, 40, 48});
      }
  for (int cross : {60, 84})
    for (int x = cx0; x < cx1; ++x) {
      if (!inOpening(x, cross)) continue;
      p.Set(x, cross, {150, 150, 164}), p.Set(x, cross + 1, {88, 88, 100}), p.Set(x, cross + 2, {40, 40, 48});
    }
  // Straw on the cell floor.
  for (int i = 0; i < 70; ++i) {
    const int sx = dice.Range(cx0 + 4, cx1 - 6), sy = floorY - 1 - dice.Below(3);
    const int len = 2 + dice.Below(3), dir = dice.Below(3) - 1;
    for (int k = 0; k < len; ++k)
      if (inOpening(sx + k, sy + k * dir / 2)) p.Set(sx + k, sy + k * dir / 2, dice.Below(2) ? Rgb{176, 144, 56} : Rgb{120, 92, 32});
  }
  // Chains with shackles hanging on the wall beside the cell.
  for (int chainX : {72, 176}) {
    for (int y = 6; y < 46; ++y) {
      const int link = (y - 6) % 6;
      if (((y - 6) / 6) % 2 == 0) {  // a link seen face on: an oval ring
        if (link == 0 || link == 5) p.Set(chainX, y, {36, 36, 44});
        else p.Set(chainX - 1, y, {184, 184, 196}), p.Set(chainX + 1, y, {36, 36, 44});
      } else {  // a link seen edge on: a short bar
        p.Set(chainX, y, link < 3 ? Rgb{184, 184, 196} : Rgb{72, 72, 80});
        p.Set(chainX + 1, y, {36, 36, 44});
      }
    }
    const std::vector<std::string> shackle = {".hhh.", "h...d", "h...d", ".ddd."};
    PaintGrid(p, chainX - 2, 46, shackle, {{'h', {150, 150, 160}}, {'d', {60, 60, 68}}});
  }
  // Two torches throwing warm light on the wall.
  for (int tx : {40, 210}) {
    const int ty = 44;
    for (int y = 0; y < floorY + 20 && y < 150; ++y)
      for (int x = tx - 44; x < tx + 44; ++x) {
        if (!p.Inside(x, y) || inOpening(x, y)) continue;
        const int d = Isqrt((x - tx) * (x - tx) + (y - ty) * (y - ty));
        if (d < 44) p.Set(x, y, Dither(p.At(x, y), Mix(p.At(x, y), Rgb{255, 168, 64}, 96), (44 - d) * 16 / 44, x, y));
      }
    p.Fill(tx - 2, ty + 2, tx + 2, ty + 14, {64, 36, 16});
    p.Fill(tx - 3, ty + 2, tx + 3, ty + 4, {48, 48, 56});
    const std::vector<std::string> flame = {"..y..", ".yoy.", ".yWy.", "yoWoy", ".oro."};
    PaintGrid(p, tx - 2, ty - 4, flame, {{'y', {255, 200, 40}}, {'o', {255, 128, 24}}, {'W', {255, 248, 200}}, {'r', {200, 48, 16}}});
  }
  // The four ghosts on guard before the gate, two on each side.
  const Rgb key = kWhite;
  p.Blit(BigGhost(GhostName::Blinky, Facing::Right, 3), 14, 86, &key);
  p.Blit(BigGhost(GhostName::Inky, Facing::Right, 3), 50, 90, &key);
  p.Blit(BigGhost(GhostName::Pinky, Facing::Left, 3), 167, 90, &key);
  p.Blit(BigGhost(GhostName::Clyde, Facing::Left, 3), 203, 86, &key);
  return p;
}

Picture God() {
  Picture p(100, 100, kBlack);
  Dice dice(0x60D5u);
  // A heavenly sky, golden behind the throne and blue at the edges, with
  // soft rays of light.
  const std::vector<Rgb> sky = {{255, 240, 196}, {248, 228, 168}, {216, 220, 220}, {168, 196, 236}, {120, 160, 228}};
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int dx = x - 50, dy = y - 34;
      const int d = Isqrt(dx * dx + dy * dy);
      const bool ray = (DiamondAngle(dx, dy, 48) / 8) % 2 == 0;
      p.Set(x, y, Ramp(sky, d * 256 / 64 - (ray ? 30 : 0), x, y));
    }
  // The throne: a tall gilded back and arms.
  const Rgb gold{216, 168, 48}, goldDark{152, 104, 24}, goldLight{255, 224, 120};
  for (int y = 12; y < 76; ++y)
    for (int x = 30; x < 70; ++x) {
      const int dx = x - 50;
      if (y < 22 && dx * dx + (y - 22) * (y - 22) * 2 > 20 * 20) continue;
      Rgb c = gold;
      if (x < 33 || y < 15) c = goldLight;
      if (x > 66) c = goldDark;
      if (x >= 35 && x < 65 && y >= 18) c = {168, 24, 40};  // red cushion of the back
      if (x >= 35 && x < 65 && y >= 18 && (x + y) % 7 == 0) c = {136, 16, 32};
      p.Set(x, y, c);
    }
  p.Fill(24, 56, 34, 78, gold), p.Fill(24, 56, 34, 58, goldLight), p.Fill(32, 58, 34, 78, goldDark);
  p.Fill(66, 56, 76, 78, gold), p.Fill(66, 56, 76, 58, goldLight), p.Fill(74, 58, 76, 78, goldDark);
  // The god: a white robe, a long beard, a halo.
  const Rgb robe{236, 236, 244}, robeShade{184, 184, 208}, robeDeep{140, 140, 176};
  for (int y = 42; y < 82; ++y)
    for (int x = 34; x < 66; ++x) {
      const int halfW = 10 + (y - 42) / 3;
      const int dx = x - 50;
      if (std::abs(dx) > halfW) continue;
      Rgb c = robe;
      if (dx > halfW - 4) c = robeShade;
      if ((dx == -3 || dx == 4) && y > 60) c = robeShade;  // folds
      if (dx > halfW - 2) c = robeDeep;
      p.Set(x, y, c);
    }
  // Arms resting on the throne, hands of skin.
  const Rgb skin{240, 196, 156}, skinShade{200, 148, 112};
  p.Fill(34, 54, 41, 60, robeShade), p.Fill(59, 54, 66, 60, robeShade);
  p.Fill(29, 56, 34, 60, skin), p.Fill(66, 56, 71, 60, skin), p.Fill(66, 59, 71, 60, skinShade);
  // Head: a kind old face framed by white hair, a long beard below.
  for (int y = 23; y < 40; ++y)
    for (int x = 41; x < 60; ++x) {
      const int dx = x - 50, dy = y - 31;
      if (dx * dx * 9 + dy * dy * 6 > 7 * 7 * 9) continue;
      p.Set(x, y, dx >= 4 ? skinShade : skin);
    }
  const Rgb hairLit{252, 252, 255}, hairShade{200, 200, 220};
  for (int y = 20; y < 62; ++y)
    for (int x = 38; x < 63; ++x) {
      const int dx = x - 50;
      bool hair = false;
      if (y < 27 && dx * dx * 3 + (y - 27) * (y - 27) * 9 <= 8 * 8 * 3) hair = true;  // crown
      if (y >= 24 && y < 44 && std::abs(dx) >= 6 && std::abs(dx) <= 9 - (y > 38)) hair = true;  // flowing sides
      if (y >= 35 && std::abs(dx) <= 8 - (y - 35) / 3) hair = true;  // beard
      if (y >= 34 && y < 36 && std::abs(dx) <= 3) hair = true;  // moustache
      if (!hair) continue;
      const bool strand = (x * 3 + y) % 5 == 0 && y > 36;
      p.Set(x, y, strand || dx >= 5 ? hairShade : hairLit);
    }
  // Eyes, brows and a kind nose.
  p.Set(47, 30, {48, 40, 72}), p.Set(53, 30, {48, 40, 72});
  p.Fill(46, 28, 49, 29, hairShade), p.Fill(52, 28, 55, 29, hairShade);
  p.Set(50, 31, skinShade), p.Set(50, 32, skinShade), p.Set(51, 32, skinShade);
  p.Set(46, 32, {248, 168, 150}), p.Set(54, 32, {232, 152, 132});  // rosy cheeks
  // The halo.
  for (int y = 10; y < 24; ++y)
    for (int x = 36; x < 64; ++x) {
      const int dx = x - 50, dy = (y - 17) * 3;
      const int d = dx * dx + dy * dy;
      if (d >= 11 * 11 && d <= 13 * 13) p.Set(x, y, y < 17 ? Rgb{255, 248, 160} : Rgb{255, 216, 64});
    }
  // Clouds all about, white with blue-grey undersides.
  const Rgb cloudDark{176, 188, 216}, cloudMid{224, 228, 240}, cloudLight{255, 255, 255};
  const int clouds[][3] = {{6, 86, 10}, {20, 92, 11}, {38, 90, 12}, {56, 94, 12}, {74, 90, 12}, {92, 88, 11},
                           {0, 72, 7},  {96, 70, 8},  {86, 20, 6},  {8, 16, 5},   {48, 99, 9}};
  for (const auto& c : clouds) Ball(p, c[0], c[1], c[2], cloudDark, cloudMid, cloudLight, 0, -1, dice);
  // Little Mumpel at the lower left, facing the god.
  const Rgb key = kWhite;
  p.Blit(Hero(Facing::Right, Mouth::Half), 12, 72, &key);
  return p;
}

}  // namespace art
