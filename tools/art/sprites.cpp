// The sprites of play: the hero Mumpel, the four ghosts and their
// frightened looks, the bonus items, the points markers and the erasers.
// All 11x11 or 10x10 on white, which the game draws as transparent.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "families.h"

namespace art {

namespace {

// Mumpel's yellows, lit from the top left.
constexpr Rgb HeroOutline{120, 72, 0};
constexpr Rgb HeroShade{232, 168, 0};
constexpr Rgb HeroLight{255, 255, 168};
constexpr Rgb HeroGleam{255, 255, 232};
constexpr Rgb HeroIconRing{200, 88, 0};  // as far from white as from black

bool InDisc(int dx, int dy, int r2) { return dx * dx + dy * dy <= r2; }

// Is (dx, dy) inside a mouth that opens toward +x? Shut has no mouth; half
// opens about 18 degrees either side, wide 34, gaping (dying) 45.
bool InMouth(int dx, int dy, int opening) {
  if (dx <= 0) return false;
  switch (opening) {
    case 1: return 3 * std::abs(dy) <= dx;
    case 2: return 3 * std::abs(dy) <= 2 * dx;
    case 3: return std::abs(dy) <= dx;
  }
  return false;
}

// Turns screen offsets into the frame of a hero facing `f`, so that the
// mouth test always looks along +x.
void ToFacing(Facing f, int dx, int dy, int& fx, int& fy) {
  fx = dx, fy = dy;
  switch (f) {
    case Facing::Right: fx = dx, fy = dy; break;
    case Facing::Left: fx = -dx, fy = dy; break;
    case Facing::Down: fx = dy, fy = dx; break;
    case Facing::Up: fx = -dy, fy = dx; break;
  }
}

// A yellow disc of squared radius r2 centred in a square sprite of `size`
// pixels, with its mouth cut out, a dark outline and three tones of shading.
// Large discs (the dungeon's prisoner) also get an eye.
Picture YellowDisc(int size, int r2, Facing f, int opening) {
  Picture p(size, size, White);
  const int c = size / 2;
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= size || y >= size) return false;
    int fx, fy;
    ToFacing(f, x - c, y - c, fx, fy);
    return InDisc(x - c, y - c, r2) && !InMouth(fx, fy, opening);
  };
  const int band = std::max(4, size * 4 / 11);  // width of the light and shade bands
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      const int s = (x - c) + (y - c);  // light falls from the top left
      Rgb col = Yellow;
      if (edge) col = HeroOutline;
      else if (s >= band) col = HeroShade;
      else if (s <= -band - 1) col = HeroLight;
      p.Set(x, y, col);
    }
  // A gleam on the lit shoulder of a full-sized disc.
  const int g = c - c * 2 / 5;
  if (r2 >= 30 && inside(g, g)) p.Set(g, g, HeroGleam);
  if (size > 11) {
    // The eye sits above the mouth, toward the way he faces.
    int ex = c + size / 8, ey = c - size / 4;
    if (f == Facing::Left) ex = c - size / 8 - 1;
    p.Fill(ex, ey, ex + 2, ey + 3, HeroOutline);
    p.Set(ex, ey, HeroGleam);
  }
  return p;
}

// The ghost's body in four tones of its colour: o dark outline, L the lit
// dome on the upper left, B the body colour, S the shaded lower right.
const std::vector<std::string> GhostTones = {
    "...ooooo...",
    "..oLLBBBo..",
    ".oLLBBBBBo.",
    ".oLBBBBBBo.",
    "oLBBBBBBBSo",
    "oBBBBBBBBSo",
    "oBBBBBBBBSo",
    "oBBBBBBBBSo",
    "oBBBBBBBSSo",
    "oBoBBoBSoSo",
    "oo.oo.oo.oo",
};

// Every ghost picture covers exactly the pixels of this one shape.
bool GhostCovers(int x, int y) { return GhostTones[std::size_t(y)][std::size_t(x)] != '.'; }

Picture GhostBody(Rgb body, Rgb outline, Rgb light, Rgb shade) {
  return FromGrid(GhostTones, {{'o', outline}, {'L', light}, {'B', body}, {'S', shade}}, White);
}

// The eyes by the way the ghost looks: w eye white, p pupil.
const std::vector<std::string>& EyesLooking(Facing f) {
  static const std::vector<std::string> right = {
      "...........", "...........", "...........", "...ww..ww..", "...wp..wp..", "...wp..wp..",
  };
  static const std::vector<std::string> left = {
      "...........", "...........", "...........", "..ww..ww...", "..pw..pw...", "..pw..pw...",
  };
  static const std::vector<std::string> up = {
      "...........", "...........", "..pp...pp..", "..ww...ww..", "..ww...ww..",
  };
  static const std::vector<std::string> down = {
      "...........", "...........", "...........", "...........", "..ww...ww..", "..ww...ww..", "..pp...pp..",
  };
  switch (f) {
    case Facing::Right: return right;
    case Facing::Left: return left;
    case Facing::Up: return up;
    case Facing::Down: break;
  }
  return down;
}

// The frightened face: e eyes, m the wavering mouth.
const std::vector<std::string> FrightenedFace = {
    "...........", "...........", "...........", "...ee.ee...", "...ee.ee...", "...........",
    "...........", "..m.m.m.m..", "...m.m.m...",
};

Rgb GhostColour(GhostName who) {
  switch (who) {
    case GhostName::Blinky: return {255, 0, 0};
    case GhostName::Inky: return {102, 153, 255};
    case GhostName::Pinky: return {255, 153, 204};
    case GhostName::Clyde: break;
  }
  return {255, 102, 0};
}

// Tiny digits for the points markers, 3x5 (the 1 is 2 wide).
const std::vector<std::string>& MarkerDigit(char d) {
  static const std::map<char, std::vector<std::string>> digits = {
      {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#", "##", ".#", ".#", ".#"}},
      {'2', {"###", "..#", "###", "#..", "###"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
      {'6', {"###", "#..", "###", "#.#", "###"}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
  };
  return digits.at(d);
}

}  // namespace

Picture Hero(Facing facing, Mouth mouth) { return YellowDisc(11, 30, facing, int(mouth)); }

Picture BigHero(int size, Facing facing, Mouth mouth) {
  const int r = size / 2;
  return YellowDisc(size, r * r + r / 2, facing, int(mouth));
}

// The hero in the desktop's smallest icons, painted at their size rather
// than enlarged: a disc that fills the square edge to edge, mouth half open
// to the right, ringed in a middle brown that stands out from a light panel
// and from a dark one alike (his sprite's dark outline sinks into a dark
// panel). Doubled offsets put the centre between the two middle pixels.
Picture HeroIcon(int size) {
  Picture p(size, size, White);
  const int r2 = size * size + 2 * size;  // just past the edges' middles, so the disc reaches every side
  auto inside = [&](int x, int y) {
    const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
    return x >= 0 && y >= 0 && x < size && y < size && InDisc(dx, dy, r2) && !InMouth(dx, dy, int(Mouth::Half));
  };
  const int band = 2 * (size * 4 / 11);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      const int s = (2 * x + 1 - size) + (2 * y + 1 - size);
      p.Set(x, y, edge ? HeroIconRing : s >= band ? HeroShade : s <= -band - 2 ? HeroLight : Yellow);
    }
  const int g = size * 3 / 10;
  if (inside(g, g)) p.Set(g, g, HeroGleam);
  return p;
}

// Dying: the mouth gapes upward, then the disc shrinks in three stages and
// goes off in a small grey burst.
Picture HeroDying(int frame) {
  switch (frame) {
    case 1: return YellowDisc(11, 30, Facing::Up, 3);
    case 2: return YellowDisc(11, 20, Facing::Up, 2);
    case 3: return YellowDisc(11, 10, Facing::Up, 0);
    case 4: return YellowDisc(11, 4, Facing::Up, 0);
    default: break;
  }
  static const std::vector<std::string> burst = {
      "...........", ".....l.....", "..l..g..l..", "...g...g...", "....dgd....", ".lg.gwg.gl.",
      "....dgd....", "...g...g...", "..l..g..l..", ".....l.....", "...........",
  };
  return FromGrid(burst, {{'l', {200, 200, 200}}, {'g', {150, 150, 150}}, {'d', {96, 96, 96}}, {'w', {236, 236, 236}}},
                  White);
}

Picture Ghost(GhostName who, Facing looking) { return GhostInColour(GhostColour(who), looking); }

Picture GhostInColour(Rgb body, Facing looking) {
  Picture p = GhostBody(body, Shade(body, 104), Mix(body, White, 110), Shade(body, 196));
  PaintGrid(p, 0, 0, EyesLooking(looking), {{'w', LightGrey}, {'p', Blue}});
  return p;
}

// A ghost drawn large for the painted scenes: the same shape and eyes,
// scaled up, with a fresh one-pixel outline and softer shading.
Picture BigGhost(GhostName who, Facing looking, int k) {
  const Rgb body = GhostColour(who);
  const int n = 11 * k;
  auto covers = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= n || y >= n) return false;
    if (!GhostCovers(x / k, y / k)) return false;
    // Round off the corners of the scaled-up steps of the dome.
    const int cx = x / k, cy = y / k, fx = x % k, fy = y % k;
    const bool openL = !GhostCovers(std::max(0, cx - 1), cy) || cx == 0, openR = cx == 10 || !GhostCovers(cx + 1, cy);
    const bool openU = cy == 0 || !GhostCovers(cx, cy - 1);
    if (openU && openL && fx + fy < k / 2) return false;
    if (openU && openR && (k - 1 - fx) + fy < k / 2) return false;
    return true;
  };
  Picture p(n, n, White);
  const Rgb outline = Shade(body, 104), light = Mix(body, White, 110), shade = Shade(body, 196);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!covers(x, y)) continue;
      const bool edge = !covers(x - 1, y) || !covers(x + 1, y) || !covers(x, y - 1) || !covers(x, y + 1) || y == n - 1;
      Rgb c = body;
      if (edge) c = outline;
      else if (!covers(x - 2, y) || !covers(x, y - 2) || (x < n / 3 && y < n / 4 && !covers(x - 3, y - 3))) c = light;
      else if (!covers(x + 3, y) || !covers(x, y + 3)) c = shade;
      p.Set(x, y, c);
    }
  const auto& eyes = EyesLooking(looking);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t gy = std::size_t(y / k), gx = std::size_t(x / k);
      if (gy >= eyes.size() || gx >= eyes[gy].size()) continue;
      if (eyes[gy][gx] == 'w') p.Set(x, y, LightGrey);
      if (eyes[gy][gx] == 'p') p.Set(x, y, Blue);
    }
  return p;
}

// Frightened: 65 blue with light grey eyes and mouth, 66 the same with the
// two colours swapped, for the flicker when the fright runs out.
Picture FrightenedGhost(bool light) {
  const Rgb body = light ? LightGrey : Blue;
  const Rgb face = light ? Blue : LightGrey;
  Picture p = light ? GhostBody(body, Rgb{112, 112, 150}, Rgb{246, 246, 246}, Rgb{196, 196, 212})
                    : GhostBody(body, Rgb{0, 0, 110}, Rgb{96, 96, 255}, Rgb{0, 0, 196});
  PaintGrid(p, 0, 0, FrightenedFace, {{'e', face}, {'m', face}});
  return p;
}

// The eraser blackens exactly what a ghost covers.
Picture GhostEraser() {
  Picture p(11, 11, White);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x)
      if (GhostCovers(x, y)) p.Set(x, y, Black);
  return p;
}

Picture EraseSquare() { return Picture(11, 11, Black); }

Picture Cherry() {
  return FromGrid(
      {
          "......GGg.",
          "......GG..",
          ".....G.G..",
          "....G..G..",
          ".ooo...G..",
          "oRhRooooo.",
          "oRRRoRhRRo",
          "oRRroRRRRo",
          ".ooooRRRro",
          ".....oooo.",
      },
      {{'o', {96, 0, 24}}, {'R', {226, 16, 40}}, {'r', {160, 0, 32}}, {'h', {255, 176, 176}},
       {'G', {40, 112, 16}}, {'g', {120, 200, 48}}},
      White);
}

Picture Strawberry() {
  return FromGrid(
      {
          "...lLLl...",
          "..lLllLl..",
          ".oRlLLlRo.",
          "oRhRsRRsRo",
          "oRsRRRsRro",
          "oRRRsRRsro",
          ".oRsRRsro.",
          "..oRRsro..",
          "...orro...",
          "....oo....",
      },
      {{'o', {112, 0, 24}}, {'R', {232, 32, 48}}, {'r', {168, 8, 40}}, {'h', {255, 160, 160}},
       {'s', {255, 232, 120}}, {'L', {80, 184, 48}}, {'l', {24, 104, 24}}},
      White);
}

Picture Apple() {
  return FromGrid(
      {
          ".....bLL..",
          ".....bLl..",
          ".oooobooo.",
          "oRhhRoRRRo",
          "oRhRRRRRRo",
          "oRRRRRRRro",
          "oRRRRRRrro",
          ".oRRRRrro.",
          "..oRRrro..",
          "...oooo...",
      },
      {{'o', {104, 8, 16}}, {'R', {216, 32, 32}}, {'r', {152, 16, 24}}, {'h', {255, 168, 152}},
       {'b', {112, 64, 24}}, {'L', {96, 192, 48}}, {'l', {32, 112, 24}}},
      White);
}

Picture Hamburger() {
  return FromGrid(
      {
          "..oooooo..",
          ".oBsBBsBo.",
          "oBBBBsBBBo",
          "obbbbbbbbo",
          "GgGgGgGgGg",
          "oYYYYYYYYo",
          "oPPPPPPPPo",
          "oppppppppo",
          "oBBBBBBBBo",
          ".oooooooo.",
      },
      {{'o', {96, 48, 8}}, {'B', {232, 160, 64}}, {'b', {192, 112, 32}}, {'s', {255, 240, 200}},
       {'G', {64, 176, 32}}, {'g', {24, 120, 16}}, {'Y', {255, 208, 0}}, {'P', {128, 56, 24}},
       {'p', {88, 32, 8}}},
      White);
}

// A little Mumpel with a green plus: one life more.
Picture ExtraLife() {
  return FromGrid(
      {
          ".......P..",
          ".......P..",
          ".....PPPPP",
          "..ooo..P..",
          ".oLYYo.P..",
          "oLYYo.....",
          "oYYo......",
          "oYYSo.....",
          ".oSSSo....",
          "..ooo.....",
      },
      {{'o', HeroOutline}, {'Y', Yellow}, {'L', HeroLight}, {'S', HeroShade}, {'P', {0, 200, 0}}}, White);
}

// The points of an eaten ghost in small cyan digits. The noughts are
// round and stand close, so that 200, 400 and 800 fit in one line; 1600
// is too wide for one and stands in two, 16 over 00.
Picture PointsMarker(int points) {
  Picture p(10, 10, White);
  const Rgb ink{64, 224, 255};
  const std::vector<std::string> noughts = {".#..#.", "#.##.#", "#.##.#", "#.##.#", ".#..#."};
  const std::string text = std::to_string(points);
  if (text.size() == 3) {
    PaintGrid(p, 0, 2, MarkerDigit(text[0]), {{'#', ink}});
    PaintGrid(p, 4, 2, noughts, {{'#', ink}});
  } else {
    PaintGrid(p, 2, 0, MarkerDigit(text[0]), {{'#', ink}});
    PaintGrid(p, 5, 0, MarkerDigit(text[1]), {{'#', ink}});
    PaintGrid(p, 2, 5, noughts, {{'#', ink}});
  }
  return p;
}

Picture GameOverWords() {
  Picture p(50, 20, Black);
  const std::string words = "GAME OVER";
  int x = 1;
  for (char c : words) {
    if (c == ' ') {
      x += 2;
      continue;
    }
    const auto& g = *BlockGlyph(c);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[std::size_t(row)][std::size_t(col)] == '#') {
          // Each row of the letter stands two pixels tall, the lower one a
          // shade darker, which gives the words some body.
          p.Set(x + col, 3 + 2 * row, White);
          p.Set(x + col, 4 + 2 * row, row >= 5 ? Rgb{176, 176, 176} : Rgb{224, 224, 224});
        }
    x += 6;
  }
  return p;
}

}  // namespace art
