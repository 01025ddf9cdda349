// Does PrintScreen hold play back? The real SDL backend in a real window
// runs the game's rhythm (a tick, a poll, a changed picture, a present)
// for two seconds without screenshots, then while thirty PrintScreens come
// 100 ms apart (a player pressing as fast as he can), until all thirty are
// saved: none may be refused. The longest time between two
// presents of each stretch tells whether a screenshot stalled the game.
// Needs a display; make bench runs it under Xvfb.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "core/catalogue.h"
#include "platform/sdl/sdl_backend.h"
#include "push_key.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Shots = 30;

int PicturesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    n += entry.path().extension() == ".png";
  return n;
}

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zorblix-bench-shots-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  double quiet = 0, shooting = 0;
  int saved = 0;
  try {
    SdlOptions options;
    options.FullScreen = false;
    options.Scale = 2;
    auto backend = MakeSdlBackend(options);
    Surface surface;
    std::atomic<bool> pressing{false};
    std::thread presser;
    const auto start = Clock::now();
    auto last = Clock::now();
    for (int tick = 0;; ++tick) {
      backend->WaitForNextTick();
      backend->PollInput(KeyMap());
      for (int x = 0; x < Surface::Width; ++x) surface.Set(x, tick % Surface::Height, Rgb(tick * 7, x, 90));
      backend->Present(surface, false);
      const auto now = Clock::now();
      const double gap = std::chrono::duration<double, std::milli>(now - last).count();
      last = now;
      (pressing ? shooting : quiet) = std::max(pressing ? shooting : quiet, gap);
      if (!pressing && now - start > std::chrono::seconds(2)) {
        pressing = true;
        presser = std::thread([] {
          for (int i = 0; i < Shots; ++i) {
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PushKey(SDL_KEYUP, SDL_SCANCODE_PRINTSCREEN);
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
          }
        });
      }
      if (pressing && (saved = PicturesIn(folder)) >= Shots) break;
      if (now - start > std::chrono::seconds(60)) break;
    }
    if (presser.joinable()) presser.join();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_screenshot: %s\n", e.what());
    return 1;
  }
  std::filesystem::remove_all(folder);
  std::printf("longest time between two presents: %.1f ms in play, %.1f ms while %d of %d screenshots were saved\n",
              quiet, shooting, saved, Shots);
  return 0;
}
