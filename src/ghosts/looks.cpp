// Who is who among the ghosts, and how a ghost looks.
#include "core/game.h"
#include "ghosts/ghosts.h"

namespace {

// Normal looks by direction: none, up, down, right, left.
constexpr GhostPictures BlinkyPictures{{0, 71, 73, 72, 70}};  // blinky-o, -u, -r, -l
constexpr GhostPictures InkyPictures{{0, 75, 74, 76, 77}};    // inky-o, -u, -r, -l
constexpr GhostPictures PinkyPictures{{0, 79, 78, 80, 81}};   // pinky-o, -u, -r, -l
constexpr GhostPictures ClydePictures{{0, 68, 59, 67, 69}};   // clyde-o, -u, -r, -l

constexpr int ScaredLook = 65;       // ghosts.bmp: blue body
constexpr int ScaredLightLook = 66;  // ghosts2.bmp: light grey body

}  // namespace

GhostRef GhostOf(Game& g, GhostId ghost) {
  switch (ghost) {
    case GhostId::Blinky:
      return {g.BlinkyX, g.BlinkyY, g.BlinkyDir, &g.BlinkyWantedDir, g.BlinkyScared,
              g.BlinkyMayMove, &g.BlinkyDistX, &g.BlinkyDistY, BlinkyPictures};
    case GhostId::Inky:
      return {g.InkyX, g.InkyY, g.InkyDir, &g.InkyWantedDir, g.InkyScared,
              g.InkyMayMove, &g.InkyDistX, &g.InkyDistY, InkyPictures};
    case GhostId::Pinky:
      return {g.PinkyX, g.PinkyY, g.PinkyDir, nullptr, g.PinkyScared,
              g.PinkyMayMove, &g.PinkyDistX, &g.PinkyDistY, PinkyPictures};
    case GhostId::Clyde:
      break;
  }
  return {g.ClydeX, g.ClydeY, g.ClydeDir, nullptr, g.ClydeScared,
          g.ClydeMayMove, nullptr, nullptr, ClydePictures};
}

void DrawGhostLook(Game& g, GhostId ghost) {
  const GhostRef gh = GhostOf(g, ghost);
  int image = 0;
  if (gh.Scared >= 100) {
    // Steady blue while there is time left; a countdown of exactly 100 shows
    // the steady look too, and the flicker starts at 99.
    image = ScaredLook;
  } else if (gh.Scared > 0) {
    // The last 99 ticks: a new pick at every drawing, so the ghost flickers
    // at random between the light and the blue look.
    g.RandomPick = g.Random(2);
    image = g.RandomPick == 0 ? ScaredLightLook : ScaredLook;
  } else {
    if (gh.Dir < 1 || gh.Dir > 4) return;  // no direction yet: nothing is drawn
    image = gh.Pictures.ByDir[gh.Dir];
  }
  g.DXDraw1.DrawImage(g.DXImageList1, image, gh.X - 10, gh.Y - 10);
}
