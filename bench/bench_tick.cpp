// The cost of play on the headless backend: a whole tick, the per-tick
// redraw of the changing cells, a full maze drawing, and the surface's
// picture drawing itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "core/game.h"
#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "shell/shell.h"

namespace {

// A game in level 1 as the first tick leaves it, the hero steered left.
struct Play {
  HeadlessBackend Backend;
  std::unique_ptr<Game> G;
  Play() {
    if (chdir(ZORBLIX_DATA_DIR) != 0) throw std::runtime_error("no data folder");
    G = std::make_unique<Game>(Backend);
    LoadLevels(*G);
    G->Started = 1;
    G->Generator.Seed(1);
    G->HeroDir = G->WantedDir = 4;
    G->QuickRedraw = 1;
    StartLevel(*G);
  }
};

void BM_GameTick(benchmark::State& state) {
  Play p;
  p.G->SpeedMode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GameTick(*p.G);
    // A lost life or a cleared level would run a sequence: keep the game in play.
    if (p.G->Lives < 2) p.G->Lives = 4;
  }
  state.SetLabel("steps per tick: " + std::to_string(1 << state.range(0)));
}
BENCHMARK(BM_GameTick)->Arg(0)->Arg(1)->Arg(2);

void BM_RedrawChangingCells(benchmark::State& state) {
  Play p;
  for (auto _ : state) RedrawChangingCells(*p.G);
}
BENCHMARK(BM_RedrawChangingCells);

void BM_FullMazeDrawing(benchmark::State& state) {
  Play p;
  for (auto _ : state) {
    p.G->QuickRedraw = 1;
    RedrawMaze(*p.G);
  }
}
BENCHMARK(BM_FullMazeDrawing);

void BM_DrawTransparentCell(benchmark::State& state) {
  Play p;
  int x = 0;
  for (auto _ : state) {
    p.G->DXDraw1.DrawImage(p.G->DXImageList1, 12, x, 50);  // a pellet
    x = (x + 10) % 320;
  }
}
BENCHMARK(BM_DrawTransparentCell);

void BM_DrawOpaqueCell(benchmark::State& state) {
  Play p;
  int x = 0;
  for (auto _ : state) {
    p.G->DXDraw1.DrawImage(p.G->DXImageList1, 49, x, 50);  // losch.bmp
    x = (x + 10) % 320;
  }
}
BENCHMARK(BM_DrawOpaqueCell);

void BM_StatusLineText(benchmark::State& state) {
  Play p;
  for (auto _ : state) {
    p.G->DXDraw1.SetBrushStyle(BrushStyle::Clear);
    p.G->DXDraw1.DrawText(40, 187, "1234567");
  }
}
BENCHMARK(BM_StatusLineText);

}  // namespace
