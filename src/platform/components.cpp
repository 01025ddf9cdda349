#include "platform/components.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

void DXDraw::DrawImage(const DXImageList& list, int i, int x, int y) {
  if (i < 0 || i >= list.Count()) return;
  Surface.Blit(list.Items[i], x, y);
}

void DXDraw::FillBlack() { Surface.Fill(clBlack); }

void DXDraw::Present() {
  ++Presents;
  backend_.Present(Surface, waitForVBlank_);
}

void DXDraw::DrawText(int x, int y, std::string_view text) {
  if (TextDrawn) TextDrawn(text);
  const BitmapFont& font = CanvasFont(Canvas.FontSize);
  if (Canvas.Brush == BrushStyle::Solid)
    Surface.FillRect(x, y, x + font.TextWidth(text), y + font.LineHeight(), Canvas.BrushColor);
  font.Draw(Surface, x, y, text, Canvas.FontColor);
}

void DXDraw::FillRect(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  if (Canvas.Brush == BrushStyle::Solid) Surface.FillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Canvas.BrushColor);
  // The pen: one black pixel round the edge.
  Surface.FillRect(x1, y1, x2, y1 + 1, clBlack);
  Surface.FillRect(x1, y2 - 1, x2, y2, clBlack);
  Surface.FillRect(x1, y1, x1 + 1, y2, clBlack);
  Surface.FillRect(x2 - 1, y1, x2, y2, clBlack);
}

void DXDraw::FillEllipse(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  auto inside = [&](int x, int y) {
    if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      if (edge)
        Surface.Set(x, y, clBlack);
      else if (Canvas.Brush == BrushStyle::Solid)
        Surface.Set(x, y, Canvas.BrushColor);
    }
}

// A permuted congruential generator (PCG-XSH-RR, 64-bit state): small, fast,
// and the same on every machine.
void RandomGenerator::Seed(std::uint64_t seed) {
  state_ = 0;
  Random(2);
  state_ += seed;
  Random(2);
}

int RandomGenerator::Random(int n) {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  const std::uint32_t r = (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(n)) >> 32);
}
