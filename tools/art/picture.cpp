/*
 * Pixel work shared by the picture painters, from character grids and colour blends to the packed
 * Image that the writers take. Painting goes through Picture::Set, which drops pixels outside the
 * target, so shapes may overhang an edge. Reads through At have no such check and must stay inside
 * the source.
 */
#include "picture.h"

#include <algorithm>

namespace art {

Image ToImage(const Picture& p) {
  Image image;
  image.Width = p.w;
  image.Height = p.h;
  image.Pixels.reserve(p.px.size());
  // Packs each pixel as 0xRRGGBB, in the row order of px.
  for (Rgb c : p.px) image.Pixels.push_back((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
  return image;
}

void Picture::Fill(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(x, y, c);
}

void Picture::Blit(const Picture& src, int x, int y, const Rgb* key) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      Rgb c = src.At(sx, sy);
      if (key && c == *key) continue;
      Set(x + sx, y + sy, c);
    }
}

Picture FromGrid(const std::vector<std::string>& rows, const std::vector<Ink>& legend, Rgb ground) {
  int w = 0;
  // The longest row sets the width; shorter rows keep the ground colour at their right end.
  for (const auto& r : rows) w = std::max<int>(w, int(r.size()));
  Picture p(w, int(rows.size()), ground);
  PaintGrid(p, 0, 0, rows, legend);
  return p;
}

void PaintGrid(Picture& p, int x, int y, const std::vector<std::string>& rows, const std::vector<Ink>& legend) {
  for (int gy = 0; gy < int(rows.size()); ++gy)
    for (int gx = 0; gx < int(rows[gy].size()); ++gx)
      for (const Ink& ink : legend)
        if (ink.ch == rows[gy][gx]) p.Set(x + gx, y + gy, ink.colour);
}

Rgb Mix(Rgb a, Rgb b, int t) {
  // The division truncates toward zero: 255 toward 0 at t = 64 gives 255 - 63 = 192.
  auto m = [t](int u, int v) { return std::uint8_t(u + ((v - u) * t) / 256); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb Shade(Rgb c, int n) {
  auto s = [n](int u) { return std::uint8_t(std::min(255, u * n / 256)); };
  return {s(c.r), s(c.g), s(c.b)};
}

int Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return m[y & 3][x & 3];
}

Rgb Dither(Rgb a, Rgb b, int level16, int x, int y) { return Bayer(x, y) < level16 ? b : a; }

Picture ResampleColumns(const Picture& src, int w, bool mirror) {
  Picture out(w, src.h, Black);
  for (int x = 0; x < w; ++x) {
    // Doubling keeps the half-pixel centre in integers: from 320 columns to 5, x = 0 reads 32 and
    // x = 4 reads 288.
    int sx = ((2 * x + 1) * src.w) / (2 * w);
    if (mirror) sx = src.w - 1 - sx;
    for (int y = 0; y < src.h; ++y) out.Set(x, y, src.At(sx, y));
  }
  return out;
}

}  // namespace art
