// How soon a key shows: from an SDL key event to the first present after the
// poll that saw it, through the real SDL backend in a real window. Two loops
// stand for the game's two ways of reading the keys:
//   play  - a tick waits for its time, polls the keys (the hero's step) and
//           presents at its end: a key waits for the next tick, then one present;
//   menu  - the title menu polls, rests until a key may have changed, and
//           presents the moved highlight at once.
// Each is measured with and without waiting for the vertical blank. The
// events are pushed from another thread at random moments, a tap each (down,
// then up 20 ms later), so some fall just after a poll.
// Needs a display; make bench runs it under Xvfb.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "core/catalogue.h"
#include "platform/sdl/sdl_backend.h"
#include "push_key.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Taps = 200;

// Taps Down at random moments; the time of each tap's press goes to pressed.
void Tapper(std::atomic<long long>& pressed, std::atomic<bool>& done) {
  std::mt19937 random(2000);
  std::uniform_int_distribution<int> gap(60, 140);  // ms between taps: several ticks
  for (int i = 0; i < Taps && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
    pressed = Clock::now().time_since_epoch().count();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PushKey(SDL_KEYUP, SDL_SCANCODE_DOWN);
  }
  done = true;
}

// Runs one loop until the taps are done; returns the latencies in ms.
std::vector<double> Measure(bool play, bool vsync) {
  SdlOptions options;
  options.FullScreen = false;
  options.Scale = 2;
  auto backend = MakeSdlBackend(options);
  Surface surface;
  backend->Present(surface, vsync);

  std::atomic<long long> pressed{0};
  std::atomic<bool> done{false};
  std::vector<double> latencies;
  long long seenPress = 0;  // the press whose poll was seen, waiting for its present
  long long counted = 0;    // a tap held across two polls counts once
  std::thread tapper(Tapper, std::ref(pressed), std::ref(done));
  while (!done) {
    if (play) backend->WaitForNextTick();
    const InputStates states = backend->PollInput(KeyMap());
    const bool down = states.test(KeyDown);
    if (down && pressed != counted) seenPress = counted = pressed;
    if (play || down) {
      surface.Set(0, 0, down ? clWhite : clBlack);  // the key's effect
      backend->Present(surface, vsync);
      if (seenPress) {
        const auto shown = Clock::now().time_since_epoch().count();
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::duration(shown - seenPress)).count());
        seenPress = 0;
      }
    }
    if (!play && !down) backend->WaitForInput();
  }
  tapper.join();
  return latencies;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p / 100 * v.size()))];
}

}  // namespace

int main() {
  std::printf("key event to the present that shows it, %d taps each (ms)\n", Taps);
  std::printf("%-6s %-6s %6s %6s %6s %6s\n", "loop", "vsync", "seen", "p50", "p99", "max");
  for (const bool play : {true, false})
    for (const bool vsync : {false, true}) {
      try {
        const std::vector<double> l = Measure(play, vsync);
        std::printf("%-6s %-6s %6zu %6.2f %6.2f %6.2f\n", play ? "play" : "menu", vsync ? "on" : "off", l.size(),
                    Percentile(l, 50), Percentile(l, 99), Percentile(l, 100));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_latency: %s\n", e.what());
        return 1;
      }
    }
  return 0;
}
