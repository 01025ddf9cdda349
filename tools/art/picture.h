// The picture the art generator paints on, and the small tools every
// family of pictures shares: colours, grids of characters, a seeded
// random generator and ordered dithering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/image.h"

namespace art {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours the game names.
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Gray{128, 128, 128};
inline constexpr Rgb Teal{0, 128, 128};
inline constexpr Rgb Fuchsia{255, 0, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb LightGrey{228, 228, 228};  // ghost eyes
inline constexpr Rgb PelletGrey{204, 204, 204};

struct Picture {
  int w = 0, h = 0;
  std::vector<Rgb> px;

  Picture() = default;
  Picture(int width, int height, Rgb fill) : w(width), h(height), px(std::size_t(width) * height, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgb At(int x, int y) const { return px[std::size_t(y) * w + x]; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) px[std::size_t(y) * w + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, Rgb c);  // x0 <= x < x1, y0 <= y < y1
  // Copies src onto this picture at (x, y), skipping pixels of colour key.
  void Blit(const Picture& src, int x, int y, const Rgb* key = nullptr);
};

// The picture as the file formats take it.
Image ToImage(const Picture& p);

// A legend entry: one character of a grid and the colour it stands for.
// A character that the legend does not name is left as it is ('.' by habit).
struct Ink {
  char ch;
  Rgb colour;
};

// Builds a picture from rows of characters; unnamed characters become ground.
Picture FromGrid(const std::vector<std::string>& rows, const std::vector<Ink>& legend, Rgb ground);
// Paints the named characters of a grid over a picture at (x, y).
void PaintGrid(Picture& p, int x, int y, const std::vector<std::string>& rows, const std::vector<Ink>& legend);

// Mixes a toward b by t/256.
Rgb Mix(Rgb a, Rgb b, int t);
// Scales a colour by n/256 (darker below 256).
Rgb Shade(Rgb c, int n);

// The generator's own random numbers: a fixed-seed xorshift, the same on
// every machine, so regenerating gives the same pictures byte for byte.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int Below(int n) { return int(Next() % std::uint32_t(n)); }
  int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }  // lo..hi

 private:
  std::uint32_t s_;
};

// 4x4 ordered-dither threshold, 0..15.
int Bayer(int x, int y);
// Picks between two colours at level 0..16 (16 = all b) by the dither matrix.
Rgb Dither(Rgb a, Rgb b, int level16, int x, int y);

// Squeezes or stretches a picture horizontally to width w by taking, for
// each new column, the old column under its centre; mirror flips it first.
Picture ResampleColumns(const Picture& src, int w, bool mirror);

}  // namespace art
