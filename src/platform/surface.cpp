#include "platform/surface.h"

#include <algorithm>

void Surface::Fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

void Surface::FillRect(int x1, int y1, int x2, int y2, Pixel p) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width);
  y2 = std::min(y2, Height);
  for (int y = y1; y < y2; ++y) std::fill(&pixels_[y * Width + x1], &pixels_[y * Width + std::max(x1, x2)], p);
}

void Surface::Blit(const Picture& pic, int x, int y) {
  if (pic.Empty()) return;
  // The part of the picture that falls inside the surface.
  const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  const int sx1 = std::min(pic.Width, Width - x), sy1 = std::min(pic.Height, Height - y);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  for (int sy = sy0; sy < sy1; ++sy) {
    const Pixel* src = &pic.Pixels[static_cast<std::size_t>(sy) * pic.Width];
    Pixel* dst = &pixels_[(y + sy) * Width + x];
    if (!pic.Transparent) {
      std::copy(src + sx0, src + sx1, dst + sx0);
      continue;
    }
    // A choice per pixel rather than a skipped store, so that the compiler
    // can take several pixels at a time.
    const Pixel key = pic.TransparentColor;
    for (int sx = sx0; sx < sx1; ++sx) dst[sx] = src[sx] != key ? src[sx] : dst[sx];
  }
}
