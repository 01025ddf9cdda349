// One run of the game, for both entries (the desktop's main.cpp and the
// page's web_main.cpp): the demo read and refused before anything runs,
// the backend set up (the headless one for a time demo), a demo recorded
// or played back around it, the seed, the game timer run until the game
// ends or the player leaves, and the time demo's result. Each entry says
// what differs: which backend opens, where the level files lie, how a
// refusal and a result reach the player.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/words.h"
#include "platform/backend.h"

struct Game;

// The program's exit statuses: 0 when the game ends as the player, a signal
// or the demo ends it; 1 when it cannot start or go on, a file it writes
// among them; 2 for what the command line gives it that it refuses, before
// anything runs (an unknown option or bad value, a demo that is not one).
constexpr int kCannotGoOn = 1, kRefused = 2;

struct RunOptions {
  std::optional<std::uint64_t> Seed;  // else the clock's, or the demo's
  double TickMs = 15.625;             // else the demo's
  std::string Record, Play, TimeDemo, Trace;
  bool Headless = false;              // no window: keys from the demo played, else the run ends at once
  std::string Language = std::string(GameLanguage);  // of the game's words
};

struct RunHooks {
  // The folder of the level files and music, found before any window
  // opens; "" after saying why there is none.
  std::function<std::string()> FindData;
  // The window's (or the page's) backend, with the run's tick period.
  // May throw std::exception, which the run refuses with.
  std::function<std::unique_ptr<Backend>(double tickMs)> OpenBackend;
  // Says why the run cannot start (a bad demo, no display, a file that
  // cannot be written); by default told on the error stream (platform/tell.h).
  std::function<void(const std::string& why)> Refuse;
  // The game while it runs, and nullptr after; the ticks run so far, after each.
  std::function<void(const Game* game)> Playing;
  std::function<void(long long tick)> AfterTick;
  // Whether an error thrown during play ends the run with its message and
  // status 1, as an error in a level file does; else it goes on up.
  std::function<bool(const std::exception& e)> EndsTheRun;
  // The time demo's result, after it is printed.
  std::function<void(long long ticks, double seconds, std::uint64_t hash)> TimeDemoDone;
};

// Returns the program's exit status: 0, 1 for a failure, 2 for a bad demo
// or a file named that cannot be opened.
int RunGame(RunOptions options, const RunHooks& hooks);
