// How a ghost chooses its way on a cell centre: hunting the hero, leaving
// the ghost house, or turning at random.
#include <cstdlib>

#include "core/directions.h"
#include "core/game.h"
#include "ghosts/ghosts.h"

namespace {

constexpr int RandomTurnTries = 40;

// What a drawn number 0..3 stands for, and the direction that bars it.
struct Candidate {
  int Dir;
  int BarredWhenGoing;
};
constexpr Candidate Candidates[] = {{Down, Up}, {Up, Down}, {Right, Left}, {Left, Right}};

}  // namespace

void MeasureHeroDistance(Game& g, const GhostRef& gh) {
  *gh.DistX = std::abs(gh.X - g.HeroX);
  *gh.DistY = std::abs(gh.Y - g.HeroY);
}

void DirectChase(Game& g, const GhostRef& gh, int& dir) {
  // Along the axis on which the hero is farther away; a tie chooses nothing.
  // The way is not tested: a wall in it is for the later blocks to meet.
  if (*gh.DistX > *gh.DistY) {
    if (gh.X > g.HeroX) dir = Left;
    if (gh.X < g.HeroX) dir = Right;
  }
  if (*gh.DistY > *gh.DistX) {
    if (gh.Y > g.HeroY) dir = Up;
    if (gh.Y < g.HeroY) dir = Down;
  }
}

void HouseExit(Game& g, const GhostRef& gh, int& dir) {
  // Up out of the house, then toward the hero's side at the door. These
  // points hold whenever a ghost passes them, not only on its way out.
  if (gh.X != 160) return;
  if (gh.Y == 80 || gh.Y == 70) dir = Up;
  if (gh.Y == 60) {
    if (g.HeroX > 160) dir = Right;
    if (g.HeroX < 160) dir = Left;
  }
}

void RandomTurn(Game& g, const GhostRef& gh, GhostStepFlags& f, int& dir) {
  // Any open way but back the way the ghost is going. After 40 draws one
  // more is taken as it comes, wall or reverse: in a dead end the ghost
  // turns back one time in four and otherwise stands and tries again.
  g.PickTries = 0;
  for (;;) {
    g.RandomPick = g.Random(4);
    g.PickTries += 1;
    const Candidate& c = Candidates[g.RandomPick];
    const bool accepted = gh.Dir != c.BarredWhenGoing && f.Open(c.Dir);
    if (accepted) dir = c.Dir;
    if (g.PickTries == RandomTurnTries) {
      g.RandomPick = g.Random(4);
      dir = Candidates[g.RandomPick].Dir;
      break;
    }
    if (accepted) break;
  }
  f.MovedOrTurned = true;
}
