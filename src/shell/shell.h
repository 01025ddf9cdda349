// The game timer's tick: the first tick's set-up, the tick of play and a new game.
#pragma once

struct Game;

void Timer1Timer(Game& g);
void GameTick(Game& g);
void GameReset(Game& g);

#include <ostream>

// Timer1: waits for each tick and runs Timer1Timer until the application is
// told to terminate; writes a line of JSON per tick to the trace if given.
// Returns the ticks run.
long long RunTimer1(Game& g, std::ostream* trace = nullptr);
