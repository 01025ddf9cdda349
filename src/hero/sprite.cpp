// The hero's sprite: a yellow disc whose mouth shuts, half opens and opens
// wide, one frame per call, facing the way he goes.
#include "core/game.h"
#include "hero/hero.h"

namespace {

// Pictures of DXImageList1 by frame (1 shut, 2 half open, 3 wide open) and
// direction (1 up, 2 down, 3 right, 4 left).
constexpr int HeroPictures[3][4] = {
    {44, 44, 44, 44},  // fig1.bmp: mouth shut, the same every way
    {50, 52, 45, 51},  // fig2-3, fig2-1, fig2, fig2-2: half open
    {55, 53, 46, 54},  // fig3-3, fig3-1, fig3, fig3-2: wide open
};
constexpr int Frames = 3;

}  // namespace

// Draws only; presenting is the caller's business. The frame advances on
// every call, also when a direction not yet set draws nothing, so the mouth
// runs 1, 2, 3, 1, ... and the first picture of a game is the half-open one.
void DrawHero(Game& g) {
  g.HeroFrame += 1;
  if (g.HeroDir >= 1 && g.HeroDir <= 4 && g.HeroFrame >= 1 && g.HeroFrame <= Frames)
    g.DXDraw1.DrawImage(g.DXImageList1, HeroPictures[g.HeroFrame - 1][g.HeroDir - 1], g.HeroX - 10, g.HeroY - 10);
  if (g.HeroFrame == Frames) g.HeroFrame = 0;
}
