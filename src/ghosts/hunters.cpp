// Blinky and Inky hunt the hero. Both remember a wanted way, take it as soon
// as it opens, and find a way out of a corner by Unstick.
#include "core/directions.h"
#include "core/game.h"
#include "ghosts/ghosts.h"

namespace {

constexpr int CounterRound = 20;     // Blinky's and Inky's counters run 1..20
constexpr int InkyNearDistance = 60;  // closer than this on both axes, Inky hunts straight
constexpr int InkyBurstFrom = 15;     // Inky runs at full speed from this count to 20

// Inky far from the hero lines up with him first: he turns along the axis
// on which the hero is nearer. A tie, or the hero level with him on that
// axis, chooses nothing.
void FlankChase(Game& g, const GhostRef& gh, int& dir) {
  if (*gh.DistY > *gh.DistX) {
    if (gh.X > g.HeroX) dir = Left;
    if (gh.X < g.HeroX) dir = Right;
  }
  if (*gh.DistX > *gh.DistY) {
    if (gh.Y > g.HeroY) dir = Up;
    if (gh.Y < g.HeroY) dir = Down;
  }
}

// Moves the ghost its way; where that is shut and it made no random turn,
// Unstick finds it another.
void MoveOrUnstick(const GhostRef& gh, GhostStepFlags& f) {
  MoveGhost(gh, f);
  if (!f.MovedOrTurned) Unstick(gh, f);
}

}  // namespace

void BlinkyStep(Game& g) {
  const GhostRef gh = GhostOf(g, GhostId::Blinky);
  g.BlinkyPauseCounter += 1;
  GhostStepFlags f = OpenGhostStep(g, gh);
  if (f.OnCellCentre()) {
    MeasureHeroDistance(g, gh);
    DirectChase(g, gh, g.BlinkyWantedDir);
    HouseExit(g, gh, g.BlinkyWantedDir);
    // A frightened Blinky forgets the hunt and the house.
    if (g.BlinkyScared > 0) RandomTurn(g, gh, f, g.BlinkyWantedDir);
  }
  ApplyWantedDir(gh, f);
  if (g.BlinkyPauseCounter == CounterRound) {
    // Blinky rests one step in twenty: he still turns, passes a tunnel and
    // is drawn, but does not move.
    g.BlinkyPauseCounter = 0;
  } else {
    MoveOrUnstick(gh, f);
  }
  GhostTunnel(g, gh);
  DrawGhostLook(g, GhostId::Blinky);
}

void InkyStep(Game& g) {
  const GhostRef gh = GhostOf(g, GhostId::Inky);
  g.InkyBurstCounter += 1;
  GhostStepFlags f = OpenGhostStep(g, gh);
  if (f.OnCellCentre()) {
    MeasureHeroDistance(g, gh);
    const bool inkyNear = g.InkyDistX < InkyNearDistance && g.InkyDistY < InkyNearDistance;
    if (inkyNear)
      DirectChase(g, gh, g.InkyWantedDir);
    else
      FlankChase(g, gh, g.InkyWantedDir);
    HouseExit(g, gh, g.InkyWantedDir);
    if (g.InkyScared > 0) RandomTurn(g, gh, f, g.InkyWantedDir);
  }
  ApplyWantedDir(gh, f);
  // The burst: six steps in twenty at full speed. The value stays for the
  // rest of the tick, until the tick sets the may-move values again.
  if (g.InkyBurstCounter >= InkyBurstFrom && g.InkyBurstCounter <= CounterRound) g.InkyMayMove = 1;
  MoveOrUnstick(gh, f);
  if (g.InkyBurstCounter == CounterRound) g.InkyBurstCounter = 0;
  GhostTunnel(g, gh);
  DrawGhostLook(g, GhostId::Inky);
}
