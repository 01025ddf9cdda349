// One run of the game, for both entries (the desktop's main.cpp and the
// page's web_main.cpp): the demo read and refused before anything runs,
// the backend set up (the headless one for a time demo), a demo recorded
// or played back around it, the seed, the game timer run until the game
// ends or the player leaves, and the time demo's result. Each entry says
// what differs: which backend opens, where the level files lie, how a
// refusal and a result reach the player.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/words.h"
#include "platform/backend.h"
#include "platform/game_stops.h"

struct Game;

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
  // May throw std::exception, which the run refuses with (status
  // CannotGoOn, unless a GameStops says another).
  std::function<std::unique_ptr<Backend>(double tickMs)> OpenBackend;
  // Says why the run cannot start or go on (a bad demo, no display, a file
  // that cannot be written, a SoundFont named that does not load): each
  // GameStops but those shown in the game's window. By default told on the
  // error stream (platform/tell.h).
  std::function<void(const std::string& why)> Refuse;
  // The game while it runs, and nullptr after; the ticks run so far, after each.
  std::function<void(const Game* game)> Playing;
  std::function<void(long long tick)> AfterTick;
  // The time demo's result, after it is printed.
  std::function<void(long long ticks, double seconds, std::uint64_t hash)> TimeDemoDone;
};

// Returns the program's exit status (platform/game_stops.h): 0; the status
// of the GameStops that ended the run; CannotGoOn when there is no data
// folder or a demo or trace could not be written fully. Any other error
// goes on up.
int RunGame(RunOptions options, const RunHooks& hooks);
