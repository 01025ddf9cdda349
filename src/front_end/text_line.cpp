#include "front_end/text_line.h"

#include "core/game.h"

void ClearTextLine(Game& g) {
  g.DXDraw1.SetBrushStyle(BrushStyle::Solid);
  g.DXDraw1.SetBrushColor(clBlack);
  g.DXDraw1.FillRect(0, 172, 320, 200);
  g.DXDraw1.Present();
}

void ShowTextLine(Game& g, Pixel colour, std::string_view text) {
  g.DXDraw1.SetFontColor(colour);
  g.DXDraw1.DrawText(10, 180, text);
  g.DXDraw1.ReleaseCanvas();
  g.DXDraw1.Present();
}
