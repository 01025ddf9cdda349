// The forest before Schloss Geisterhof: a moonlit night wood of red trunks
// on green and yellow ground, the grey castle wall with its gate on the
// right; the same in shades of grey, and with the castle destroyed.
// Painted with ordered dithering, light from the moon, nearer things larger
// and brighter.
#include <algorithm>
#include <cstdlib>

#include "brushes.h"
#include "families.h"

namespace art {

namespace {

constexpr Rgb TrunkDark{72, 12, 16}, Trunk{140, 28, 24}, TrunkLit{196, 64, 48};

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
      Rgb c = dx == 0 ? TrunkLit : dx == trunkW - 1 ? TrunkDark : Trunk;
      if (dx == 1 && trunkW > 3) c = Dither(Trunk, TrunkLit, 6, x + dx, y);
      if (dx >= trunkW - 2 && trunkW > 3) c = Dither(Trunk, TrunkDark, 10, x + dx, y);
      if ((y * 7 + dx * 3) % 11 == 0 && dx > 0 && dx < trunkW - 1) c = TrunkDark;  // bark
      p.Set(x + dx, y, fade(c));
    }
  // Roots spreading a little at the foot.
  p.Set(x - 1, groundY - 1, fade(TrunkLit)), p.Set(x + trunkW, groundY - 1, fade(TrunkDark));
  if (depth == 0) {
    p.Set(x - 2, groundY - 1, fade(Trunk)), p.Set(x - 1, groundY - 2, fade(TrunkLit));
    p.Set(x + trunkW + 1, groundY - 1, fade(TrunkDark)), p.Set(x + trunkW, groundY - 2, fade(TrunkDark));
    // Two boughs reaching up into the crown.
    for (int k = 0; k < crownR * 2 / 3; ++k) {
      const int by = top + height / 4 - k;
      p.Set(x - k, by, fade(TrunkLit)), p.Set(x - k, by + 1, fade(Trunk));
      p.Set(x + trunkW - 1 + k, by - 3, fade(Trunk)), p.Set(x + trunkW - 1 + k, by - 2, fade(TrunkDark));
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
  Picture p(320, 170, Black);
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

}  // namespace art
