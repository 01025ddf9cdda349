// Program entry: reads the command line, brings up the window (or the
// headless backend), and runs the game timer until the game ends. Demos are
// recorded, played back and timed here, around the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/game.h"
#include "core/numbers.h"
#include "core/words.h"
#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_music.h"
#include "shell/data_folder.h"
#include "platform/user_files.h"
#include "shell/demo.h"
#include "shell/settings.h"
#include "shell/shell.h"

namespace {

struct Options {
  SdlOptions Sdl;
  bool Headless = false;
  std::optional<std::uint64_t> Seed;
  std::string Record, Play, TimeDemo, Trace;
  std::string Data;  // --data DIR
};

constexpr const char* Usage =
    "Usage: zorblix [options]\n"
    "Plays Zorblix. The level and music files are taken from --data DIR, else from the\n"
    "current directory when it holds level1.inc, else from beside the program or its install.\n"
    "\n"
    "  --window          play in a window instead of the full screen\n"
    "  --full-screen     play on the full screen (when the settings file says window)\n"
    "  --scale N         the window's size: N times 320 x 240 (N times 320 x 200 with --no-aspect)\n"
    "  --no-aspect       square pixels instead of the 4:3 shape of a 320 x 200 screen\n"
    "  --seed N          seed the random generator with N instead of the clock\n"
    "  --tick-ms MS      the game timer's period in milliseconds (default 15.625)\n"
    "  --loop-music      start each piece of music again when it ends (it plays once by default)\n"
    "  --record FILE     play normally and write a demo of the game to FILE\n"
    "  --play FILE       play the demo FILE back in real time (the keyboard is ignored)\n"
    "  --timedemo FILE   replay the demo FILE headless as fast as it goes; print ticks, time, ticks/s, hash\n"
    "  --trace FILE      write a line of JSON per tick to FILE (with any of the above)\n"
    "  --headless        no window or sound, on a virtual clock: keys from --play FILE, else end at once\n"
    "  --data DIR        take the level and music files from DIR\n"
    "  --soundfont FILE  play the music with this General MIDI SoundFont (.sf2 or .sf3)\n"
    "  --language CODE   the language of the game's words: de (German, the default) or en (English)\n"
    "  --help            show this text and end\n"
    "  --version         show the version and end\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/zorblix/settings.conf (~/.config/zorblix/settings.conf);\n"
    "the options above win over them for the run.\n";

// Returns -1 to go on, or the exit status to end with.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view v = hasValue ? argv[i + 1] : "";
    bool ok = true;
    if (a == "--help") {
      std::cout << Usage;
      return 0;
    } else if (a == "--version") {
      std::cout << "zorblix " << ZORBLIX_VERSION << '\n';
      return 0;
    } else if (a == "--window") {
      o.Sdl.FullScreen = false;
    } else if (a == "--full-screen") {
      o.Sdl.FullScreen = true;
    } else if (a == "--no-aspect") {
      o.Sdl.Aspect = false;
    } else if (a == "--loop-music") {
      o.Sdl.LoopMusic = true;
    } else if (a == "--headless") {
      o.Headless = true;
    } else if (a == "--scale") {
      ok = hasValue && ParseNumber(v, o.Sdl.Scale) && o.Sdl.Scale >= 1 && o.Sdl.Scale <= 16;
      o.Sdl.FullScreen = false;
      ++i;
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      ok = hasValue && ParseNumber(v, seed);
      o.Seed = seed;
      ++i;
    } else if (a == "--tick-ms") {
      ok = hasValue && ParseTickMs(v, o.Sdl.TickMs);
      ++i;
    } else if (a == "--record" || a == "--play" || a == "--timedemo" || a == "--trace") {
      ok = hasValue && !v.empty();  // an empty name is no file, not "none given"
      (a == "--record" ? o.Record : a == "--play" ? o.Play : a == "--timedemo" ? o.TimeDemo : o.Trace) = v;
      ++i;
    } else if (a == "--language") {
      ok = hasValue && HasLanguage(v);
      o.Sdl.Language = v;
      ++i;
    } else if (a == "--data" || a == "--soundfont") {
      ok = hasValue && !v.empty();
      (a == "--data" ? o.Data : o.Sdl.NamedSoundFont) = v;
      ++i;
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "zorblix: unknown option or bad value: " << a << "\n\n" << Usage;
      return 2;
    }
  }
  if (!o.TimeDemo.empty() + !o.Play.empty() + !o.Record.empty() > 1) {
    std::cerr << "zorblix: --record, --play and --timedemo exclude each other\n";
    return 2;
  }
  return -1;
}

// The settings file gives the settings their start values; the command
// line, read after it, wins.
void ApplySettings(const Settings& s, SdlOptions& o) {
  static_cast<Settings&>(o) = s;
  for (const KeyBinding& b : KeyMap())
    for (int key : ExtraKeyCodes(s, b.State)) o.ExtraKeys.push_back({b.State, b.Name, {key, 0, 0}});
}

// What the player changes in the game goes back into the file, one line
// each; what the command line set for this run does not.
void KeepChanges(const std::string& path, Settings kept, SdlOptions& o) {
  if (path.empty()) return;
  o.Changed = [path, kept, before = static_cast<const Settings&>(o)](const Settings& now) mutable {
    std::string error;
    if (!KeepChangedSettings(path, before, now, kept, error))
      std::cerr << "zorblix: the settings are not kept: " << error << '\n';
    before = now;
  };
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const std::string settingsPath = SettingsPath();
  const SettingsRead settings = settingsPath.empty() ? SettingsRead{} : ReadSettings(settingsPath);
  ApplySettings(settings.Values, options.Sdl);
  if (int status = ParseOptions(argc, argv, options); status >= 0) return status;

  // A demo is read whole, and refused, before anything runs.
  Demo demo;
  const std::string& demoFile = !options.TimeDemo.empty() ? options.TimeDemo : options.Play;
  if (!demoFile.empty()) {
    try {
      demo = LoadDemo(demoFile);
    } catch (const DemoError& e) {
      std::cerr << "zorblix: " << e.what() << '\n';
      return 2;
    }
    options.Seed = demo.Seed;
    options.Sdl.TickMs = demo.TickMs;
  }

  // The level files and music are found before any window opens.
  const DataSearch data = FindDataFolder(ThisProgramsDataPlaces(options.Data));
  if (data.Found.empty()) {
    std::cerr << "zorblix: " << DataNotFoundMessage(data, !options.Data.empty()) << '\n';
    return 1;
  }

  // The files the program writes are opened before any window: one that
  // cannot be (a pipe that nothing reads, a folder) stops it at once.
  OutputFile record, trace;
  for (auto [file, path] : {std::pair{&record, &options.Record}, std::pair{&trace, &options.Trace}})
    if (!path->empty() && !file->Open(*path)) {
      std::cerr << "zorblix: " << file->Error() << '\n';
      return 2;
    }

  std::unique_ptr<Backend> base;
  HeadlessBackend* headless = nullptr;
  if (options.Headless || !options.TimeDemo.empty()) {
    auto h = std::make_unique<HeadlessBackend>();
    h->SetTickMs(options.Sdl.TickMs);
    // Without a window the demo's keys are the script; with none, the
    // program ends at its first poll.
    h->SetKeyScript(demo.Runs, true);
    headless = h.get();
    base = std::move(h);
  } else {
    // A broken setting is said once, and the game starts with its default.
    for (const FileProblem& problem : settings.Problems) std::cerr << "zorblix: " << problem.Text() << '\n';
    KeepChanges(settingsPath, settings.Values, options.Sdl);
    try {
      base = MakeSdlBackend(options.Sdl);
    } catch (const std::exception& e) {
      std::cerr << "zorblix: " << e.what() << '\n';
      return 1;
    }
  }

  // Around the backend: the recorder or the player of a demo.
  std::unique_ptr<Backend> wrapper;
  if (!options.Record.empty()) {
    if (!options.Seed) options.Seed = base->ClockMs();
    wrapper = std::make_unique<RecordingBackend>(*base, std::move(record), *options.Seed, options.Sdl.TickMs);
  } else if (!options.Play.empty() && !headless) {
    wrapper = std::make_unique<PlaybackBackend>(*base, demo.Runs);
  }
  Backend& backend = wrapper ? *wrapper : *base;

  auto* recorder = dynamic_cast<RecordingBackend*>(wrapper.get());
  // The demo's end and the trace's last lines are written before anything
  // can stop the program for good (a signal during the error message box).
  auto finishFiles = [&] {
    if (recorder) recorder->Finish();
    if (trace.IsOpen()) trace.Flush();
  };

  // Every file named on the command line is open by now: the game reads its
  // level files and music from the data folder, as from the current directory.
  std::error_code moved;
  std::filesystem::current_path(data.Found, moved);
  if (moved) {
    std::cerr << "zorblix: cannot enter the data folder " << data.Found << ": " << moved.message() << '\n';
    return 1;
  }

  auto game = std::make_unique<Game>(backend, options.Sdl.Language);
  if (options.Seed) {
    game->SeedFixed = true;
    game->FixedSeed = *options.Seed;
  }
  const auto start = std::chrono::steady_clock::now();
  long long ticks = 0;
  int status = 0;
  try {
    std::function<void(long long)> traceTick;
    if (trace.IsOpen())
      traceTick = [&](long long tick) {
        trace.Stream() << TraceLine(*game, tick) << '\n';
        trace.Check();
      };
    ticks = RunTimer1(*game, traceTick);
  } catch (const ProgramClosing&) {
    // The window was closed, a signal came or the demo ran out: leave at
    // once, wherever the game was.
    ticks = headless ? headless->Ticks : 0;
  } catch (const SoundFontError& e) {
    // The SoundFont named on the command line turned out not to load.
    finishFiles();
    std::cerr << "zorblix: " << e.what() << '\n';
    status = 1;
  } catch (const LevelError& e) {
    finishFiles();
    backend.ShowError(std::string("Zorblix cannot go on: ") + e.what() + " (in " + data.Found + ")");
    status = 1;
  }
  finishFiles();

  if (!options.TimeDemo.empty() && status == 0) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ticks %lld\nseconds %.3f\nticks per second %.0f\nhash %016llx\n", ticks, seconds,
                seconds > 0 ? ticks / seconds : 0.0, static_cast<unsigned long long>(GameHash(*game)));
  }
  // A demo or trace that could not be written fully is no success.
  if (TellWriteErrors("zorblix", {recorder ? recorder->WriteError() : std::string(), trace.Error()}) && status == 0)
    status = 1;
  return status;
}
