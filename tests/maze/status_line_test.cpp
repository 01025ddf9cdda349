// The status line: life slots and icons, the score on its oval, the logo.
#include <gtest/gtest.h>

#include "maze/picture_checks.h"
#include "play_screens/play_screens.h"
#include "support/game_fixture.h"

namespace {

constexpr int Score = 12345;

// The oval with the score in white, size 8, on a surface that was Untouched.
Surface ScoreOval(TestGame& t) {
  DXDraw ref(t.Backend);
  ref.Surface.Fill(Untouched);
  ref.SetBrushStyle(BrushStyle::Solid);
  ref.SetBrushColor(clBlack);
  ref.FillEllipse(20, 186, 130, 200);
  ref.SetFontSize(8);
  ref.SetFontColor(clWhite);
  ref.SetBrushStyle(BrushStyle::Clear);
  ref.DrawText(40, 187, "12345");
  return ref.Surface;
}

}  // namespace

TEST(DrawStatusLine, SlotsIconsScoreAndLogo) {
  for (int lives : {1, 4, 11}) {
    SCOPED_TRACE(testing::Message() << "Lives " << lives);
    TestGame t;
    Game& g = t.g();
    g.Lives = lives;
    g.Score = Score;
    g.DXDraw1.Canvas = CanvasSettings{clRed, 20, BrushStyle::Solid, clBlue};
    g.DXDraw1.Surface.Fill(Untouched);
    DrawStatusLine(g);
    const Surface& s = g.DXDraw1.Surface;
    const Picture& icon = g.DXImageList1.Items[45];

    // Eight slots cleared; the spare lives (not the one in play) as icons,
    // the ninth and tenth beyond the cleared slots.
    for (int i = 0; i < 10; ++i) {
      const int x = 140 + 12 * i;
      Surface expected = UntouchedSurface();
      if (i < 8) expected.FillRect(x, 189, x + 11, 200, clBlack);
      if (i <= lives - 2) expected.Blit(icon, x, 189);
      EXPECT_TRUE(SameBox(s, expected, x, 189, x + 11, 200)) << "slot " << i;
    }
    EXPECT_TRUE(SameBox(s, ScoreOval(t), 20, 186, 130, 200));
    EXPECT_TRUE(SameBox(s, WithPicture(UntouchedSurface(), g.DXImageList1.Items[58], 260, 180), 260, 180, 304, 200));
    // Above the band nothing is touched.
    EXPECT_TRUE(SameBox(s, UntouchedSurface(), 0, 0, 320, 180));
    // The canvas keeps what the status line set.
    EXPECT_EQ(g.DXDraw1.Canvas.FontSize, 8);
    EXPECT_EQ(g.DXDraw1.Canvas.FontColor, clWhite);
    EXPECT_EQ(g.DXDraw1.Canvas.Brush, BrushStyle::Clear);
    EXPECT_EQ(t.Backend.Presents, 0);
  }
}

TEST(DrawStatusLine, TheScoreIsWrittenInWhite) {
  TestGame t;
  t.g().Score = Score;
  DrawStatusLine(t.g());
  int white = 0;
  for (int y = 186; y < 200; ++y)
    for (int x = 20; x < 130; ++x) white += t.At(x, y) == clWhite;
  EXPECT_GT(white, 20);
}

TEST(DrawStatusLine, RestsAfterTheFinalVictory) {
  TestGame t;
  t.g().GameWon = 1;
  t.g().DXDraw1.Surface.Fill(Untouched);
  DrawStatusLine(t.g());
  EXPECT_TRUE(SameSurface(t.g().DXDraw1.Surface, UntouchedSurface()));
}
