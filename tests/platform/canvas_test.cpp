#include "game_fixture.h"
#include "platform/font.h"

namespace {

TEST(Canvas, FillRectHasABlackPenBorderAndABrushInside) {
  TestGame t;
  DXDraw& d = t.g().DXDraw1;
  d.Surface.Fill(clWhite);
  d.SetBrushStyle(BrushStyle::Solid);
  d.SetBrushColor(clRed);
  d.FillRect(10, 10, 20, 15);  // x 10..19, y 10..14
  EXPECT_EQ(t.At(10, 10), clBlack);
  EXPECT_EQ(t.At(19, 14), clBlack);
  EXPECT_EQ(t.At(15, 12), clRed);
  EXPECT_EQ(t.At(20, 12), clWhite);
  EXPECT_EQ(t.At(15, 15), clWhite);
  d.SetBrushStyle(BrushStyle::Clear);
  d.FillRect(30, 10, 40, 15);
  EXPECT_EQ(t.At(30, 12), clBlack);
  EXPECT_EQ(t.At(35, 12), clWhite);  // a clear brush leaves the inside
}

TEST(Canvas, FillEllipseStaysInItsBox) {
  TestGame t;
  DXDraw& d = t.g().DXDraw1;
  d.Surface.Fill(clWhite);
  d.SetBrushStyle(BrushStyle::Solid);
  d.SetBrushColor(clBlue);
  d.FillEllipse(20, 186, 130, 200);
  EXPECT_EQ(t.At(75, 193), clBlue);  // the middle
  EXPECT_EQ(t.At(20, 186), clWhite);  // the box's corners lie outside
  EXPECT_EQ(t.At(129, 199), clWhite);
  EXPECT_EQ(t.At(20, 193), clBlack);  // the pen at the left end
  EXPECT_EQ(t.At(130, 193), clWhite);
}

TEST(Canvas, TextWithClearOrSolidBrushAndSettingsThatPersist) {
  TestGame t;
  DXDraw& d = t.g().DXDraw1;
  d.Surface.Fill(clBlue);
  d.SetFontColor(clYellow);
  d.SetFontSize(8);
  d.SetBrushStyle(BrushStyle::Clear);
  d.DrawText(10, 10, "Punkte:");
  const BitmapFont& font = CanvasFont(8);
  const int w = font.TextWidth("Punkte:"), h = font.LineHeight();
  int yellow = 0, other = 0;
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) (t.At(x, y) == clYellow ? yellow : other) += t.At(x, y) != clBlue;
  EXPECT_GT(yellow, 10);
  EXPECT_EQ(other, 0);  // a clear brush leaves the background
  // A solid brush fills the text cells: the blue background is gone there.
  d.SetBrushStyle(BrushStyle::Solid);
  d.SetBrushColor(clBlack);
  d.DrawText(10, 40, "Punkte:");
  int blue = 0;
  for (int y = 40; y < 40 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) blue += t.At(x, y) == clBlue;
  EXPECT_EQ(blue, 0);
  // Nothing reset the settings between the two texts.
  EXPECT_EQ(d.Canvas.FontColor, clYellow);
  EXPECT_EQ(d.Canvas.FontSize, 8);
}

TEST(Canvas, TinySizeFitsThePointsBox) {
  EXPECT_NE(&CanvasFont(-2), &CanvasFont(8));
  EXPECT_LE(CanvasFont(-2).TextWidth("2000"), 30);  // x 145..174
}

}  // namespace
