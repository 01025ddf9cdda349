#include "platform/overlay.h"

#include <algorithm>

#include "platform/font.h"

namespace {

// A black box with a grey rim.
void DrawBox(Surface& s, int x1, int y1, int x2, int y2) {
  s.FillRect(x1, y1, x2, y2, clGray);
  s.FillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, clBlack);
}

}  // namespace

// Under the maze, in the status line's gap between the score (seven digits
// end at x 84) and the spare lives (from x 140): it hides nothing of play.
void DrawPauseSign(Surface& copy) {
  const BitmapFont& font = CanvasFont(8);
  constexpr std::string_view text = "PAUSE";
  constexpr int GapLeft = 86, GapRight = 139, Bottom = Surface::Height;
  const int w = font.TextWidth(text), h = font.LineHeight();
  const int x = (GapLeft + GapRight - w) / 2, y = Bottom - 4 - h;
  DrawBox(copy, x - 5, y - 3, x + w + 5, y + h + 3);
  font.Draw(copy, x, y, text, SignColor);
}

void DrawVolumeBar(Surface& copy, std::string_view label, int percent) {
  const BitmapFont& font = CanvasFont(8);
  constexpr int BarW = 100, BarH = 6;
  const int labelW = font.TextWidth(label), h = font.LineHeight();
  const int w = labelW + 6 + BarW;
  const int x = (Surface::Width - w) / 2, y = 170;
  DrawBox(copy, x - 5, y - 3, x + w + 5, y + h + 3);
  font.Draw(copy, x, y, label, SignColor);
  const int barX = x + labelW + 6, barY = y + (h - BarH) / 2;
  copy.FillRect(barX, barY, barX + BarW, barY + BarH, clGray);
  copy.FillRect(barX + 1, barY + 1, barX + BarW - 1, barY + BarH - 1, clBlack);
  const int filled = std::clamp(percent, 0, 100) * (BarW - 2) / 100;
  copy.FillRect(barX + 1, barY + 1, barX + 1 + filled, barY + BarH - 1, SignColor);
}
