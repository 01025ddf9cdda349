// The game timer's tick: the first tick's set-up, the tick of play and a new game.
#pragma once

struct Game;

void Timer1Timer(Game& g);
void GameTick(Game& g);
void GameReset(Game& g);
