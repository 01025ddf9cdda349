// The autoplay bot: looks at the game between the keyboard polls and holds
// the keys a good player would. Esc skips the opening, Enter starts a game
// in the menu, and in play the arrow keys steer the hero to the nearest
// pellet along a way no ghost can cut off, after frightened ghosts when
// they are near, and away from the others. Where he can choose, the way is
// first tried a little ahead on a copy of the game.
#pragma once

#include <memory>

#include "platform/input_states.h"

struct Game;

// A cell of the maze: row and column.
struct BotCell {
  int R = 0, K = 0;
};

// The pellets that keep the level open: those in rows 1-18, columns 1-30.
int PelletsLeft(const Game& g);

class Bot {
 public:
  explicit Bot(const Game& g);
  ~Bot();
  // The keys held at this poll.
  InputStates Keys();
  // A reckless hero runs for the pellets and never looks ahead: he loses
  // his lives soon, so a demo shows the game over and a new game too.
  bool Reckless = false;

 private:
  struct Lookahead;
  int Steer();

  const Game& g_;
  int lastPellets_ = -1, lastLevel_ = 0;
  int stepsSinceEat_ = 0;
  std::unique_ptr<Lookahead> ahead_;
  bool luring_ = false;
  int nextLureSearch_ = 0, lureWay_ = 0;
  BotCell goal_;  // where the lure leads  // a copy of the game to try ways on
};
