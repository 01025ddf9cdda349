// The screens' pictures: the maker's logo and its four pieces, the opening's
// words, the title lettering and its mosaics, the menu banner with its
// turning strips, and the menu boxes.
#include <algorithm>
#include <map>

#include <stdexcept>

#include "catalogue.h"
#include "families.h"

namespace art {

namespace {

// The maker's logo, white on black: the name in bold capitals, a rule and
// the word GAMES below. The hero eats it row by row in the opening, so all
// its white lies in rows 4..16, and the first three columns stay black so
// that piece 1 leaves no trail when the ghost carries it to the right.
const std::vector<std::string> Logo = {
    "............................................",
    "............................................",
    "............................................",
    "............................................",
    "...#..#.####.#....#####.###...##..#..#..##..",
    "...#..#.#....#......#...#..#.#..#.##.#.#..#.",
    "...#..#.#....#......#...#..#.#..#.##.#.#..#.",
    "...#..#.###..#......#...###..####.#.##.#..#.",
    "...#..#.#....#......#...#.#..#..#.#.##.#..#.",
    "....##..#....#......#...#..#.#..#.#..#.#..#.",
    "....##..####.####...#...#..#.#..#.#..#..##..",
    "............................................",
    "........................www..w..w.w.www.www.",
    "...ggggggggggggggggggg..w...w.w.www.w...w...",
    "........................w.w.www.www.ww..www.",
    "...wwwwwwwwwwwwwwwwwww..w.w.w.w.w.w.w.....w.",
    "........................www.w.w.w.w.www.www.",
    "............................................",
    "............................................",
    "............................................",
    "............................................",
    "............................................",
    "............................................",
    "............................................",
};

// Proportional display letters for the opening's words: 12 rows, the
// baseline under row 8, descenders in rows 9..11. All the small letters, and
// the capitals of the author's name.
const std::map<char, std::vector<std::string>>& DisplayGlyphs() {
  static const std::map<char, std::vector<std::string>> g = {
      {'a', {"", "", "", ".####.", "....##", ".#####", "##..##", "##..##", ".#####"}},
      {'b', {"##....", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", "#####."}},
      {'c', {"", "", "", ".####.", "##..##", "##....", "##....", "##..##", ".####."}},
      {'d', {"....##", "....##", "....##", ".#####", "##..##", "##..##", "##..##", "##..##", ".#####"}},
      {'e', {"", "", "", ".####.", "##..##", "######", "##....", "##..##", ".####."}},
      {'f', {"..###", ".##..", ".##..", "####.", ".##..", ".##..", ".##..", ".##..", ".##.."}},
      {'g', {"", "", "", ".#####", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "##..##", ".####."}},
      {'h', {"##....", "##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", "##..##"}},
      {'i', {"", "##", "", "##", "##", "##", "##", "##", "##"}},
      {'j', {"", "..##", "", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "###."}},
      {'k', {"##....", "##....", "##....", "##..##", "##.##.", "####..", "####..", "##.##.", "##..##"}},
      {'l', {"##", "##", "##", "##", "##", "##", "##", "##", "##"}},
      {'m', {"", "", "", "######.", "##.#.##", "##.#.##", "##.#.##", "##.#.##", "##.#.##"}},
      {'n', {"", "", "", "#####.", "##..##", "##..##", "##..##", "##..##", "##..##"}},
      {'o', {"", "", "", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."}},
      {'p', {"", "", "", "#####.", "##..##", "##..##", "##..##", "##..##", "#####.", "##....", "##....", "##...."}},
      {'q', {"", "", "", ".#####", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "....##"}},
      {'r', {"", "", "", "##.##", "####.", "##...", "##...", "##...", "##..."}},
      {'s', {"", "", "", ".#####", "##....", ".####.", "....##", "....##", "#####."}},
      {'t', {"", "##..", "##..", "####", "##..", "##..", "##..", "##..", ".###"}},
      {'u', {"", "", "", "##..##", "##..##", "##..##", "##..##", "##..##", ".#####"}},
      {'v', {"", "", "", "##..##", "##..##", "##..##", "##..##", ".####.", "..##.."}},
      {'w', {"", "", "", "##.#.##", "##.#.##", "##.#.##", "##.#.##", "##.#.##", ".##.##."}},
      {'x', {"", "", "", "##..##", "##..##", ".####.", ".####.", "##..##", "##..##"}},
      {'y', {"", "", "", "##..##", "##..##", "##..##", "##..##", "##..##", ".#####", "....##", "##..##", ".####."}},
      {'z', {"", "", "", "######", "...##.", "..##..", ".##...", "##....", "######"}},
      {'J', {"..####", "....##", "....##", "....##", "....##", "....##", "##..##", "##..##", ".####."}},
      {'S', {".####.", "##..##", "##....", ".####.", "....##", "....##", "....##", "##..##", ".####."}},
      {'V', {"##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####.", ".####.", "..##.."}},
  };
  return g;
}

// The display letter of c; throws for one the set does not have.
const std::vector<std::string>& DisplayGlyph(char c) {
  const auto it = DisplayGlyphs().find(c);
  if (it == DisplayGlyphs().end())
    throw std::runtime_error(std::string("the opening's display letters have no '") + c + "'");
  return it->second;
}

int GlyphWidth(const std::vector<std::string>& g) {
  int w = 0;
  for (const auto& row : g) w = std::max(w, int(row.size()));
  return w;
}

// Writes a line of display letters in light grey on white, lit from above,
// centred in the picture. `spacing` is the gap between letters.
Picture DisplayLine(int w, int h, const std::string& text, int spacing) {
  Picture p(w, h, White);
  const int space = 5;
  int total = 0;
  for (char c : text) total += (c == ' ' ? space : GlyphWidth(DisplayGlyph(c))) + spacing;
  total -= spacing;
  if (total > w) throw std::runtime_error("\"" + text + "\" is wider than its picture");
  int x = (w - total) / 2;
  const Rgb tone[12] = {{236, 236, 236}, {232, 232, 232}, {226, 226, 226}, {220, 220, 220},
                        {212, 212, 212}, {204, 204, 204}, {196, 196, 196}, {186, 186, 186},
                        {176, 176, 176}, {170, 170, 170}, {164, 164, 164}, {158, 158, 158}};
  for (char c : text) {
    if (c == ' ') {
      x += space + spacing;
      continue;
    }
    const auto& g = DisplayGlyph(c);
    for (int row = 0; row < int(g.size()); ++row)
      for (int col = 0; col < int(g[std::size_t(row)].size()); ++col)
        if (g[std::size_t(row)][std::size_t(col)] == '#') p.Set(x + col, 1 + row, tone[row]);
    x += GlyphWidth(g) + spacing;
  }
  return p;
}

// Lays out block letters in cells of cw x ch pixels; returns the letters'
// shape as a mask the size of the picture.
std::vector<std::vector<bool>> BlockMask(int w, int h, const std::string& text, int x0, int y0, int cw, int ch) {
  std::vector<std::vector<bool>> m(std::size_t(h), std::vector<bool>(std::size_t(w), false));
  int x = x0;
  for (char c : text) {
    const auto& g = *TitleGlyph(c);
    for (int row = 0; row < int(g.size()); ++row)
      for (int col = 0; col < int(g[std::size_t(row)].size()); ++col)
        if (g[std::size_t(row)][std::size_t(col)] == '#')
          for (int y = 0; y < ch; ++y)
            for (int xx = 0; xx < cw; ++xx) {
              int px = x + col * cw + xx, py = y0 + row * ch + y;
              if (px >= 0 && py >= 0 && px < w && py < h) m[std::size_t(py)][std::size_t(px)] = true;
            }
    x += (GlyphWidth(g) + 1) * cw;
  }
  return m;
}

int BlockTextWidth(const std::string& text, int cw) {
  int cells = -1;
  for (char c : text) cells += GlyphWidth(*TitleGlyph(c)) + 1;
  return cells * cw;
}

// Rounds the convex corners of a block mask: a pixel is dropped when two
// sides at right angles and the corner between them are open.
void RoundMask(std::vector<std::vector<bool>>& m) {
  const int h = int(m.size()), w = int(m[0].size());
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[std::size_t(y)][std::size_t(x)]; };
  auto copy = m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!at(x, y)) continue;
      const bool l = at(x - 1, y), r = at(x + 1, y), u = at(x, y - 1), d = at(x, y + 1);
      if ((!l && !u) || (!l && !d) || (!r && !u) || (!r && !d)) copy[std::size_t(y)][std::size_t(x)] = false;
    }
  m = copy;
}

// Paints a mask as lettering: dark outline, a bright top edge, a vertical
// run of tones from top to bottom.
void PaintLettering(Picture& p, const std::vector<std::vector<bool>>& m, Rgb outline, Rgb top, Rgb bottom, Rgb edge) {
  const int h = int(m.size()), w = int(m[0].size());
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[std::size_t(y)][std::size_t(x)]; };
  int y0 = h, y1 = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!at(x, y)) continue;
      const bool rim = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
      Rgb c;
      if (rim) c = outline;
      else if (!at(x, y - 2)) c = edge;
      else {
        // Four bands of tone, stepped with the dither between them.
        const int t = (y - y0) * 64 / std::max(1, y1 - y0);
        c = Dither(Mix(top, bottom, (t / 16) * 64), Mix(top, bottom, std::min(3, t / 16 + 1) * 64), t % 16, x, y);
      }
      p.Set(x, y, c);
    }
}

}  // namespace

Picture MakersLogo() {
  return FromGrid(Logo, {{'#', White}, {'w', White}, {'g', {160, 160, 160}}}, Black);
}

Picture MakersLogoPiece(int piece) {
  static const int starts[5] = {0, 16, 31, 37, 44};  // pieces 16, 15, 6 and 7 wide
  const Picture logo = MakersLogo();
  const int x0 = starts[piece - 1], x1 = starts[piece];
  Picture p(x1 - x0, logo.h, Black);
  for (int y = 0; y < logo.h; ++y)
    for (int x = x0; x < x1; ++x) p.Set(x - x0, y, logo.At(x, y));
  return p;
}

Picture EraseBlock() { return Picture(100, 100, Black); }

Picture PresentsWord() { return DisplayLine(98, 15, "presents", 4); }

Picture AuthorLine(const Studio& studio) { return DisplayLine(290, 15, studio.Word("opening.author"), 2); }

int MosaicBlock(int stage) {
  static const int blocks[5] = {1, 1, 4, 8, 16};
  return blocks[stage];
}

// The title lettering ZORBLIX, light grey chunky capitals on white. Stages
// 2..4 are mosaics of the sharp one: each square block takes the average of
// the block as it shows on the black screen, or stays open where no letter
// reaches into it.
Picture TitleLettering(int stage) {
  const int w = 256, h = 51;
  if (stage > 1) {
    const Picture sharp = TitleLettering(1);
    const int b = MosaicBlock(stage);
    Picture p(w, h, White);
    for (int by = 0; by < h; by += b)
      for (int bx = 0; bx < w; bx += b) {
        // The lettering is shown over black, so the open pixels count as
        // black in the average; a block with no lettering stays open.
        int n = 0, all = 0, r = 0, g = 0, bl = 0;
        for (int y = by; y < std::min(h, by + b); ++y)
          for (int x = bx; x < std::min(w, bx + b); ++x) {
            ++all;
            const Rgb c = sharp.At(x, y);
            if (c == White) continue;
            ++n, r += c.r, g += c.g, bl += c.b;
          }
        if (n == 0) continue;
        p.Fill(bx, by, bx + b, by + b, Rgb{std::uint8_t(r / all), std::uint8_t(g / all), std::uint8_t(bl / all)});
      }
    return p;
  }
  Picture p(w, h, White);
  const std::string title = "ZORBLIX";
  const int cw = 4, ch = 5;
  auto mask = BlockMask(w, h, title, (w - BlockTextWidth(title, cw)) / 2, 0, cw, ch);
  RoundMask(mask);
  PaintLettering(p, mask, {88, 88, 104}, {236, 236, 240}, {150, 150, 164}, {248, 248, 250});
  return p;
}

// The menu banner: black and white stripes left and right, a white panel
// in the middle with Zorblix in yellow block letters, the ghosts chasing
// Mumpel along the bottom and the maker's logo on the right.
Picture Banner() {
  Picture p(320, 60, White);
  const int panel0 = 60, panel1 = 260;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 320; ++x) {
      if (x >= panel0 && x < panel1) continue;
      p.Set(x, y, (y / 4) % 2 == 0 ? Black : White);
    }
  // The panel's frame: black, with a grey inner line.
  for (int x = panel0; x < panel1; ++x) {
    p.Set(x, 0, Black), p.Set(x, 59, Black);
    p.Set(x, 1, {176, 176, 176}), p.Set(x, 58, {176, 176, 176});
  }
  for (int y = 0; y < 60; ++y) {
    p.Set(panel0, y, Black), p.Set(panel1 - 1, y, Black);
    if (y > 0 && y < 59) p.Set(panel0 + 1, y, {176, 176, 176}), p.Set(panel1 - 2, y, {176, 176, 176});
  }
  // The title with a soft grey shadow behind it.
  const std::string title = "ZORBLIX";
  const int cw = 3, ch = 3;
  const int tx = panel0 + (panel1 - panel0 - BlockTextWidth(title, cw)) / 2, ty = 4;
  auto mask = BlockMask(320, 60, title, tx, ty, cw, ch);
  RoundMask(mask);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 320; ++x)
      if (y >= 2 && x >= 2 && mask[std::size_t(y - 2)][std::size_t(x - 2)]) p.Set(x, y, {200, 200, 200});
  PaintLettering(p, mask, {112, 56, 0}, {255, 255, 96}, {240, 168, 0}, {255, 255, 200});
  // Ghosts chasing Mumpel along the bottom of the panel.
  const Rgb key = White;
  p.Blit(Hero(Facing::Left, Mouth::Half), 76, 42, &key);
  const GhostName chasers[4] = {GhostName::Blinky, GhostName::Pinky, GhostName::Inky, GhostName::Clyde};
  for (int i = 0; i < 4; ++i) p.Blit(Ghost(chasers[i], Facing::Left), 94 + 15 * i, 42, &key);
  // The maker's logo, its white drawn dark on the panel.
  const Picture logo = MakersLogo();
  for (int y = 0; y < logo.h; ++y)
    for (int x = 0; x < logo.w; ++x)
      if (!(logo.At(x, y) == Black)) p.Set(panel1 - 50 + x, 33 + y, logo.At(x, y) == White ? Rgb{40, 40, 48} : Rgb{136, 136, 144});
  return p;
}

// The strips of the banner's turn: item 0 the banner, 1..6 squeezed to
// 300..50, 7 squeezed to 5, 8 the mirrored back at 5, 9..15 the back at
// 50..300 and 320, 16 all black to clear the band.
Picture BannerStrip(int item) {
  static const int widths[17] = {320, 300, 250, 200, 150, 100, 50, 5, 5, 50, 100, 150, 200, 250, 300, 320, 320};
  if (item == 16) return Picture(320, 60, Black);
  const Picture banner = Banner();
  if (item == 0) return banner;
  return ResampleColumns(banner, widths[item], item >= 8);
}

// The room for the widest entry: the box inside its frame, less the ghost
// icon and a margin of 8 pixels on either side.
constexpr int MenuTextRoom = 172 - 2 * 3 - 18 - 2 * 8;

Picture MenuBox(int highlighted, const Studio& studio) {
  const std::string entries[4] = {studio.Word("menu.new-game"), studio.Word("menu.story"),
                                  studio.Word("menu.credits"), studio.Word("menu.quit")};
  const BdfFont& canvas = studio.canvas;
  static const GhostName icons[4] = {GhostName::Blinky, GhostName::Clyde, GhostName::Inky, GhostName::Pinky};
  Picture p(172, 85, Black);
  // A rounded frame in two blues; the cut corners are teal and show through.
  const Rgb frameOuter{48, 64, 160}, frameInner{24, 32, 96};
  for (int x = 0; x < 172; ++x) p.Set(x, 0, frameOuter), p.Set(x, 84, frameOuter);
  for (int y = 0; y < 85; ++y) p.Set(0, y, frameOuter), p.Set(171, y, frameOuter);
  for (int x = 2; x < 170; ++x) p.Set(x, 2, frameInner), p.Set(x, 82, frameInner);
  for (int y = 2; y < 83; ++y) p.Set(2, y, frameInner), p.Set(169, y, frameInner);
  for (int c = 0; c < 2; ++c) {
    const int xs[2] = {0, 171}, ys[2] = {0, 84};
    for (int d = 0; d < 2; ++d) {
      const int x = xs[c], y = ys[d], dx = c ? -1 : 1, dy = d ? -1 : 1;
      p.Set(x, y, Teal), p.Set(x + dx, y, Teal), p.Set(x, y + dy, Teal);
      p.Set(x + dx, y + dy, frameOuter);
    }
  }
  // The ghost icon and the text stand as one block in the middle of the box.
  int widest = 0;
  for (const std::string& e : entries) widest = std::max(widest, canvas.Width(e));
  if (widest > MenuTextRoom)
    throw std::runtime_error("a menu entry of " + studio.language + " is wider than the box's room of " +
                             std::to_string(MenuTextRoom) + " pixels");
  const int iconX = (172 - (18 + widest)) / 2, textX = iconX + 18;
  const Rgb key = White;
  for (int line = 0; line < 4; ++line) {
    const bool lit = line + 1 == highlighted;
    const int y = 10 + 18 * line;
    // The chosen entry's ghost turns dark blue.
    const Picture icon = lit ? GhostInColour(Rgb{16, 24, 150}, Facing::Right) : Ghost(icons[line], Facing::Right);
    p.Blit(icon, iconX, y, &key);
    canvas.Draw(p, textX, y, entries[line], lit ? Yellow : White);
  }
  return p;
}

}  // namespace art
