// The game timer's tick: the first tick's set-up, the tick of play and a new game.
#pragma once

struct Game;

void Timer1Timer(Game& g);
void GameTick(Game& g);
void GameReset(Game& g);

#include <functional>

// Timer1: waits for each tick and runs Timer1Timer until the application is
// told to terminate; after each tick calls afterTick, if given, with the
// ticks run so far (the trace writes its line there). Returns the ticks run.
long long RunTimer1(Game& g, const std::function<void(long long tick)>& afterTick = {});
