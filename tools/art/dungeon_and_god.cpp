// The story's indoor scenes: the castle dungeon where the four ghosts guard
// Mumpel behind a barred gate (and the same dungeon after his escape), and
// the god on his throne among the clouds.
#include <algorithm>
#include <cstdlib>

#include "brushes.h"
#include "families.h"

namespace art {

Picture CastleInterior(bool heroHeld) {
  Picture p(250, 150, Black);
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
    const Rgb key = White;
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
  const Rgb key = White;
  p.Blit(BigGhost(GhostName::Blinky, Facing::Right, 3), 14, 86, &key);
  p.Blit(BigGhost(GhostName::Inky, Facing::Right, 3), 50, 90, &key);
  p.Blit(BigGhost(GhostName::Pinky, Facing::Left, 3), 167, 90, &key);
  p.Blit(BigGhost(GhostName::Clyde, Facing::Left, 3), 203, 86, &key);
  return p;
}

Picture God() {
  Picture p(100, 100, Black);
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
  const Rgb key = White;
  p.Blit(Hero(Facing::Right, Mouth::Half), 12, 72, &key);
  return p;
}

}  // namespace art
