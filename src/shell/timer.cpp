#include "core/game.h"
#include "shell/demo.h"
#include "shell/shell.h"

long long RunTimer1(Game& g, std::ostream* trace) {
  long long ticks = 0;
  while (!g.Application.Terminated) {
    g.Platform.WaitForNextTick();
    Timer1Timer(g);
    ++ticks;
    if (trace) *trace << TraceLine(g, ticks) << '\n';
  }
  return ticks;
}
