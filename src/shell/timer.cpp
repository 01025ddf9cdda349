/*
 * Paces the game with one Timer1Timer call per platform wait.
 */
#include "core/game.h"
#include "shell/shell.h"

long long RunTimer1(Game& g, const std::function<void(long long tick)>& afterTick) {
  long long ticks = 0;
  // Tested only between ticks, so the tick that ends the game still counts.
  while (!g.Application.Terminated) {
    g.Platform.WaitForNextTick();
    Timer1Timer(g);
    ++ticks;
    if (afterTick) afterTick(ticks);
  }
  return ticks;
}
