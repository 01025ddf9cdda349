// Pinky and Clyde wander by random turns, straight in their own direction,
// with no wanted way, no Unstick and no rule for the ghost house.
#include "core/game.h"
#include "ghosts/ghosts.h"

void PinkyStep(Game& g) {
  const GhostRef gh = GhostOf(g, GhostId::Pinky);
  GhostStepFlags f = OpenGhostStep(g, gh);
  if (f.OnCellCentre()) {
    RandomTurn(g, gh, f, g.PinkyDir);
    MeasureHeroDistance(g, gh);
    // The pounce goes straight into Pinky's direction, wall or not: with the
    // hero beyond a wall Pinky stands facing it until he moves away.
    if (g.PinkyDistX < PinkyPounceDistance && g.PinkyDistY < PinkyPounceDistance)
      DirectChase(g, gh, g.PinkyDir);
  }
  // Frightened, Pinky turns at random in every step; between cell centres
  // only the way it is going passes the test, so it mostly goes on.
  if (g.PinkyScared > 0) RandomTurn(g, gh, f, g.PinkyDir);
  MoveGhost(gh, f);
  GhostTunnel(g, gh);
  DrawGhostLook(g, GhostId::Pinky);
}

void ClydeStep(Game& g) {
  // Clyde never looks at the hero; being frightened changes only his speed
  // and his look.
  const GhostRef gh = GhostOf(g, GhostId::Clyde);
  GhostStepFlags f = OpenGhostStep(g, gh);
  if (f.OnCellCentre()) RandomTurn(g, gh, f, g.ClydeDir);
  MoveGhost(gh, f);
  GhostTunnel(g, gh);
  DrawGhostLook(g, GhostId::Clyde);
}
