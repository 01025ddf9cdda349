// The hero's sprite: one chewing frame per call, facing his direction.
#include <gtest/gtest.h>

#include "hero/hero.h"
#include "maze/picture_checks.h"
#include "support/game_fixture.h"

// Consecutive calls after a game's set-up (HeroFrame 1): the mouth runs
// half open, wide open, shut; a new direction faces at once without
// restarting the cycle; direction 0 draws nothing but the frame still turns.
TEST(DrawHero, FramesRunOnePerCall) {
  struct Call {
    int Dir;
    int Picture;  // -1: nothing drawn
    int FrameAfter;
  };
  const Call calls[] = {{4, 51, 2}, {4, 54, 0}, {4, 44, 1}, {3, 45, 2}, {1, 55, 0},
                        {0, -1, 1}, {2, 52, 2}, {2, 53, 0}, {1, 44, 1}, {1, 50, 2}};
  TestGame t;
  Game& g = t.g();
  g.HeroFrame = 1;
  g.HeroX = 100;
  g.HeroY = 60;
  for (const Call& c : calls) {
    SCOPED_TRACE(testing::Message() << "direction " << c.Dir << ", picture " << c.Picture);
    g.HeroDir = c.Dir;
    g.DXDraw1.Surface.Fill(Untouched);
    DrawHero(g);
    EXPECT_EQ(g.HeroFrame, c.FrameAfter);
    Surface expected = UntouchedSurface();
    if (c.Picture >= 0) expected = WithPicture(expected, g.DXImageList1.Items[c.Picture], 90, 50);
    EXPECT_TRUE(SameSurface(g.DXDraw1.Surface, expected));
  }
  EXPECT_EQ(t.Backend.Presents, 0);
}
