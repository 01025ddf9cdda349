// Ghost contact: a ghost closer than 5 pixels on both axes catches the hero,
// unless it is frightened, in which case he eats it.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/directions.h"
#include "core/game.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "play_screens/play_screens.h"

namespace {

struct ContactGhost {
  GhostId Id;
  int& X;
  int& Y;
  int& DistX;
  int& DistY;
  int& Scared;
};

// The ghosts in the order the hero meets them: Clyde, Blinky, Inky, Pinky.
std::array<ContactGhost, 4> GhostsInContactOrder(Game& g) {
  return {{
      {GhostId::Clyde, g.ClydeX, g.ClydeY, g.ClydeDistX, g.ClydeDistY, g.ClydeScared},
      {GhostId::Blinky, g.BlinkyX, g.BlinkyY, g.BlinkyDistX, g.BlinkyDistY, g.BlinkyScared},
      {GhostId::Inky, g.InkyX, g.InkyY, g.InkyDistX, g.InkyDistY, g.InkyScared},
      {GhostId::Pinky, g.PinkyX, g.PinkyY, g.PinkyDistX, g.PinkyDistY, g.PinkyScared},
  }};
}

constexpr int ContactPixels = 5;  // closer than this on both axes is a touch

// The points of an eaten ghost, by how many have been eaten since the last
// power pellet, this one included (1 to 4).
constexpr int GhostPoints[] = {200, 400, 800, 1600};

// The dying hero: the yellow disc shrinks in three stages, then a small grey burst.
constexpr int DeathImages[] = {61, 62, 63, 64};
constexpr int DeathFrameMs = 400;

constexpr int EraseGhostImage = 103;  // black ghost silhouette
constexpr int EatenShowTicks = 200;
constexpr int KilledWave = 3, GhostEatWave = 5;

}  // namespace

void SendHeroAndGhostsHome(Game& g) {
  g.HeroDir = Left;
  g.WantedDir = Left;
  g.HeroX = 160;
  g.HeroY = 100;
  g.ClydeX = g.BlinkyX = g.InkyX = g.PinkyX = 160;
  g.ClydeY = g.BlinkyY = g.InkyY = g.PinkyY = 80;
}

void MeasureGhostDistances(Game& g) {
  for (ContactGhost& gh : GhostsInContactOrder(g)) {
    gh.DistY = std::abs(gh.Y - g.HeroY);
    gh.DistX = std::abs(gh.X - g.HeroX);
  }
}

void CheckGhostContact(Game& g) {
  for (ContactGhost& gh : GhostsInContactOrder(g)) {
    if (g.HeroCaught != 0 || gh.DistY >= ContactPixels || gh.DistX >= ContactPixels) continue;
    if (gh.Scared == 0) LoseLife(g);
    // A caught hero has every ghost calm again, so nothing is eaten after
    // a catch; but after an eaten ghost the later ones still get their turn,
    // and one of them may catch him in the same step.
    if (gh.Scared > 0) EatGhost(g, gh.Id);
  }
}

void LoseLife(Game& g) {
  g.Lives -= 1;
  g.HeroCaught = 1;
  DeathAnimation(g);
  g.ClydeScared = g.BlinkyScared = g.InkyScared = g.PinkyScared = 0;
  // The maze stays as it was: eaten pellets stay eaten.
  RedrawMaze(g);
  DrawStatusLine(g);
  SendHeroAndGhostsHome(g);
}

void DeathAnimation(Game& g) {
  // The maze comes back in one present after the animation.
  g.QuickRedraw = 1;
  g.DXWaveList1.PlayWave(KilledWave);
  for (int image : DeathImages) {
    EraseHero(g);
    DrawGhostsInPlace(g);
    g.DXDraw1.DrawImage(g.DXImageList1, image, g.HeroX - 10, g.HeroY - 10);
    g.DXDraw1.Present();
    g.Sleep(DeathFrameMs);
  }
  EraseHero(g);
}

void EatGhost(Game& g, GhostId ghost) {
  g.GhostEatCount += 1;
  // The count runs 1 to 4 here; clamped so that no count can read past the table.
  const int points = GhostPoints[std::clamp(g.GhostEatCount, 1, 4) - 1];
  g.Score += points;
  g.EatenPoints = points;
  // The marker stands where the hero is drawn, not where the ghost was.
  g.EatenMarkX = g.HeroX - 10;
  g.EatenMarkY = g.HeroY - 10;
  g.EatenShowTime = EatenShowTicks;
  DrawEatenMarker(g);
  if (g.GhostEatCount == 4) g.GhostEatCount = 0;

  // All four ghosts vanish from the screen, not only the eaten one; each
  // shows again when its next step draws it. The eaten ghost's silhouette
  // also covers most of the marker just drawn: the tick draws it again
  // before the frame is shown.
  for (const ContactGhost& gh : GhostsInContactOrder(g))
    g.DXDraw1.DrawImage(g.DXImageList1, EraseGhostImage, gh.X - 10, gh.Y - 10);
  DrawStatusLine(g);

  for (ContactGhost& gh : GhostsInContactOrder(g)) {
    if (gh.Id != ghost) continue;
    gh.X = 160;  // back into the ghost house, calm again
    gh.Y = 80;
    gh.Scared = 0;
  }
  g.DXWaveList1.PlayWave(GhostEatWave);
}

void DrawGhostsInPlace(Game& g) {
  for (GhostId ghost : {GhostId::Blinky, GhostId::Inky, GhostId::Pinky, GhostId::Clyde}) DrawGhostLook(g, ghost);
}
