// What it costs to show a frame through the SDL backend: the sharp scaling
// alone, and the whole Present into a real window. Needs a display; run it
// under Xvfb on a machine without one:
//   Xvfb :9 -screen 0 1280x800x24 -noreset & DISPLAY=:9 bench_present
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/surface.h"

namespace {

// A frame with something in every row, as a maze is.
Surface TestFrame() {
  Surface s;
  for (int y = 0; y < Surface::Height; ++y)
    for (int x = 0; x < Surface::Width; ++x) s.Set(x, y, ((x / 10 + y / 10) % 2) ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
  return s;
}

// The scaling on its own, into memory: out width x height, the picture of a
// 1280 x 800 screen at 4:3 first.
void BM_SharpScale(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SharpScaler scaler;
  scaler.Resize(w, h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  const Surface frame = TestFrame();
  for (auto _ : state) {
    scaler.Whole = true;  // every row anew, as when the whole picture changes
    scaler.Scale(frame.Data(), out.data(), w * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpScale)->Args({1067, 800})->Args({1280, 800})->Args({960, 720})->Args({1440, 1080});

// A whole Present. Argument "scale" 0 is the full screen (the desktop's
// size, e.g. 1280 x 800 under Xvfb), N a window of N x 320 x 240; "whole" 1
// changes every pixel between frames (the worst case: a scrolling or fading
// picture), 0 moves five sprites as a tick of play does.
void BM_Present(benchmark::State& state) {
  SdlOptions options;
  options.FullScreen = state.range(0) == 0;
  options.Scale = static_cast<int>(state.range(0));
  options.Aspect = state.range(1) != 0;
  const bool whole = state.range(2) != 0;
  std::unique_ptr<Backend> backend;
  try {
    backend = MakeSdlBackend(options);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const Surface first = TestFrame();
  Surface second = first;
  for (int y = 0; y < Surface::Height; ++y)
    for (int x = 0; x < Surface::Width; ++x) second.Set(x, y, first.At(x, y) ^ 0x00FFFF);
  Surface frame = first;
  int n = 0;
  for (auto _ : state) {
    if (whole) {
      frame = (n % 2) ? second : first;
    } else {
      for (int i = 0; i < 5; ++i) {
        const int x = (n + 60 * i) % 300, y = 20 + 35 * i;
        frame.FillRect(x - 1, y, x + 10, y + 11, clBlack);
        frame.FillRect(x, y, x + 11, y + 11, Rgb(255, 255, 0));
      }
    }
    ++n;
    backend->Present(frame, false);
  }
}
BENCHMARK(BM_Present)
    ->ArgNames({"scale", "aspect", "whole"})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({3, 1, 1})
    ->Args({3, 1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
