// The 320 x 200 drawing surface and the pictures drawn onto it.
//
// Pixels are 32-bit XRGB (0x00RRGGBB), the format the screen texture uses,
// so presenting needs no conversion.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/image.h"

using Pixel = std::uint32_t;

constexpr Pixel Rgb(int r, int g, int b) {
  return (Pixel(r & 255) << 16) | (Pixel(g & 255) << 8) | Pixel(b & 255);
}

// The named colours the game uses.
constexpr Pixel clBlack = Rgb(0, 0, 0);
constexpr Pixel clWhite = Rgb(255, 255, 255);
constexpr Pixel clGray = Rgb(128, 128, 128);
constexpr Pixel clTeal = Rgb(0, 128, 128);
constexpr Pixel clFuchsia = Rgb(255, 0, 255);
constexpr Pixel clRed = Rgb(255, 0, 0);
constexpr Pixel clBlue = Rgb(0, 0, 255);
constexpr Pixel clYellow = Rgb(255, 255, 0);

// One picture of an image list. A transparent picture leaves the surface
// alone wherever it has its transparent colour; an opaque one copies every
// pixel. An empty picture (no pixels) draws nothing.
struct Picture : Image {
  Picture() = default;
  Picture(Image image) : Image(std::move(image)) {}  // an opaque picture of the image

  bool Transparent = false;
  Pixel TransparentColor = clBlack;

  bool Empty() const { return Pixels.empty(); }
};

class Surface {
 public:
  static constexpr int Width = 320;
  static constexpr int Height = 200;

  Surface() : pixels_(Width * Height, clBlack) {}

  // Reads outside the surface give black.
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return clBlack;
    return pixels_[y * Width + x];
  }
  void Set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    pixels_[y * Width + x] = p;
  }
  void Fill(Pixel p);
  // Fills x1 <= x < x2, y1 <= y < y2, clipped to the surface.
  void FillRect(int x1, int y1, int x2, int y2, Pixel p);
  // Draws the picture with its top-left pixel at (x, y), clipped at every edge.
  void Blit(const Picture& pic, int x, int y);

  const Pixel* Data() const { return pixels_.data(); }
  Pixel* Data() { return pixels_.data(); }

 private:
  std::vector<Pixel> pixels_;
};
