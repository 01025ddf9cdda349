// Program entry: reads the command line, brings up the window (or the
// headless backend) and runs the game timer until the game ends.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "maze/maze.h"
#include "platform/headless_backend.h"
#include "platform/sdl_backend.h"
#include "shell/game.h"
#include "shell/shell.h"

namespace {

struct Options {
  SdlOptions Sdl;
  bool Headless = false;
  bool SeedGiven = false;
  std::uint64_t Seed = 0;
};

constexpr const char* Usage =
    "Usage: zorblix [options]\n"
    "Runs the game in the current directory, which holds the level and music files.\n"
    "\n"
    "  --window        play in a window instead of the full screen\n"
    "  --scale N       the window's size: N times 320 x 240 (or 320 x 200 with --no-aspect)\n"
    "  --no-aspect     square pixels instead of the 4:3 shape of a 320 x 200 screen\n"
    "  --headless      run without a window or sound (the keys see nothing; the program ends at the first poll)\n"
    "  --seed N        seed the random generator with N instead of the clock\n"
    "  --tick-ms MS    the game timer's period in milliseconds (default 15.625)\n"
    "  --help          show this text and end\n"
    "  --version       show the version and end\n";

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

// Returns -1 to go on, or the exit status to end with.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help") {
      std::cout << Usage;
      return 0;
    } else if (a == "--version") {
      std::cout << "zorblix " << ZORBLIX_VERSION << '\n';
      return 0;
    } else if (a == "--window") {
      o.Sdl.Window = true;
    } else if (a == "--no-aspect") {
      o.Sdl.Aspect = false;
    } else if (a == "--headless") {
      o.Headless = true;
    } else if (a == "--scale" && value(v) && ParseNumber(v, o.Sdl.Scale) && o.Sdl.Scale >= 1 && o.Sdl.Scale <= 16) {
      o.Sdl.Window = true;
    } else if (a == "--seed" && value(v) && ParseNumber(v, o.Seed)) {
      o.SeedGiven = true;
    } else if (a == "--tick-ms" && value(v)) {
      std::string s(v);
      char* end = nullptr;
      o.Sdl.TickMs = std::strtod(s.c_str(), &end);
      if (end == s.c_str() || *end != '\0' || !(o.Sdl.TickMs >= 1.0 && o.Sdl.TickMs <= 1000.0)) {
        std::cerr << "zorblix: --tick-ms takes a period from 1 to 1000 milliseconds\n";
        return 2;
      }
    } else {
      std::cerr << "zorblix: unknown or incomplete option '" << a << "'\n\n" << Usage;
      return 2;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options); status >= 0) return status;

  std::unique_ptr<Backend> backend;
  if (options.Headless) {
    auto headless = std::make_unique<HeadlessBackend>();
    headless->SetTickMs(options.Sdl.TickMs);
    headless->SetKeyScript({}, true);
    backend = std::move(headless);
  } else {
    try {
      backend = MakeSdlBackend(options.Sdl);
    } catch (const std::exception& e) {
      std::cerr << "zorblix: " << e.what() << '\n';
      return 1;
    }
  }

  auto game = std::make_unique<Game>(*backend);
  game->SeedFixed = options.SeedGiven;
  game->FixedSeed = options.Seed;
  try {
    while (!game->Application.Terminated) {
      backend->WaitForNextTick();
      Timer1Timer(*game);
    }
  } catch (const ProgramClosing&) {
    // The window was closed: leave at once, wherever the game was.
  } catch (const LevelError& e) {
    backend->ShowError(std::string("Zorblix cannot start: ") + e.what());
    return 1;
  }
  return 0;
}
