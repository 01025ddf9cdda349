// The desktop's entry: reads the settings file and the command line, and
// runs the game (shell/run.cpp) in a window, or headless.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/numbers.h"
#include "core/words.h"
#include "formats/text.h"
#include "platform/heap_bytes.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/tell.h"
#include "platform/user_files.h"
#include "shell/data_folder.h"
#include "shell/run.h"
#include "shell/settings.h"
#include "shell/settings_keeper.h"

namespace {

struct Options {
  SdlOptions Sdl;
  RunOptions Run;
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
    "Keys:\n"
    "  arrow keys, H J K L, numeric pad 8 2 4 6  steer the hero; Up and Down move in the menu\n"
    "  Enter             choose the menu entry\n"
    "  Esc               end the game; skip the opening, the story and the credits\n"
    "  F1, F2, F3        speed: slow, normal, fast\n"
    "  F5                switch waiting for the vertical blank\n"
    "  F11 with F9       an extra life\n"
    "  Alt+Enter         switch between the full screen and a window\n"
    "  P, Pause          pause and go on\n"
    "  -, + (or the numeric pad's)  music quieter, louder\n"
    "  [, ]              sound effects quieter, louder\n"
    "  M                 mute the music and the effects, and give them back\n"
    "  PrintScreen       save the picture as PNG in the pictures folder\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/zorblix/settings.conf (~/.config/zorblix/settings.conf);\n"
    "the options win over them for the run.\n";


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
      o.Run.Headless = true;
    } else if (a == "--scale") {
      ok = hasValue && ParseNumber(v, o.Sdl.Scale) && o.Sdl.Scale >= 1 && o.Sdl.Scale <= 16;
      o.Sdl.FullScreen = false;
      o.Sdl.WindowSize = {};  // the scale asked for wins over the size the window was last dragged to
      ++i;
    } else if (a == "--seed") {
      std::uint64_t seed = 0;
      ok = hasValue && ParseNumber(v, seed);
      o.Run.Seed = seed;
      ++i;
    } else if (a == "--tick-ms") {
      ok = hasValue && ParseTickMs(v, o.Sdl.TickMs);
      ++i;
    } else if (a == "--record" || a == "--play" || a == "--timedemo" || a == "--trace") {
      ok = hasValue && !v.empty();  // an empty name is no file, not "none given"
      RunOptions& r = o.Run;
      (a == "--record" ? r.Record : a == "--play" ? r.Play : a == "--timedemo" ? r.TimeDemo : r.Trace) = v;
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
      Tell("unknown option or bad value: " + Shown(a));
      std::cerr << '\n' << Usage;
      return Refused;
    }
  }
  if (!o.Run.TimeDemo.empty() + !o.Run.Play.empty() + !o.Run.Record.empty() > 1) {
    Tell("--record, --play and --timedemo exclude each other");
    return Refused;
  }
  // A file written twice at once mixes both up, and one read and written is
  // lost: each file written needs a name of its own.
  const std::pair<std::string_view, const std::string*> files[] = {
      {"--record", &o.Run.Record}, {"--play", &o.Run.Play}, {"--timedemo", &o.Run.TimeDemo}};
  for (const auto& [option, path] : files)
    if (!path->empty() && !o.Run.Trace.empty() && SameFile(*path, o.Run.Trace)) {
      Tell("--trace " + o.Run.Trace + " is the same file as " + std::string(option) + " " + *path +
           ": each needs a file of its own");
      return Refused;
    }
  o.Run.TickMs = o.Sdl.TickMs;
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
// each; what the command line set for this run does not. The keeper writes
// off the game's thread; what it has still to write is written when its
// last holder (these options, at the program's end) lets it go.
void KeepChanges(const std::string& path, const Settings& kept, SdlOptions& o) {
  if (path.empty()) return;
  auto keeper = std::make_shared<SettingsKeeper>(path, kept, o);
  o.Changed = [keeper](const Settings& now) { keeper->Changed(now); };
}

// The folder of the level files and music, or "" after saying why there is none.
std::string FindData(const std::string& named) {
  const DataSearch data = FindDataFolder(ThisProgramsDataPlaces(named));
  if (data.Found.empty()) Tell(DataNotFoundMessage(data, !named.empty()));
  return data.Found;
}

// A developer's switch, not the player's: ZORBLIX_HEAP_LOG=FILE writes
// "tick bytes" to FILE every HeapLogTicks ticks, the bytes the program
// holds on its heap (platform/heap_bytes.h). The soak (tools/soak) judges the
// memory by these lines: taken by the game at its own ticks, they are the
// same for a demo however busy the machine is. The lines are made on the
// stack and written straight to the file, so that the log itself holds no
// memory to be counted. False when the file cannot be written, after saying so.
constexpr long long HeapLogTicks = 10;
bool LogHeap(RunHooks& hooks) {
  const char* path = std::getenv("ZORBLIX_HEAP_LOG");
  if (!path || !*path) return true;
  const int log = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);  // closed as the program ends
  if (log < 0) {
    Tell("cannot write the heap log " + ShownPath(path) + ": " + std::strerror(errno));
    return false;
  }
  hooks.AfterTick = [log, told = false](long long tick) mutable {
    if (tick % HeapLogTicks != 0) return;
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%lld %zu\n", tick, HeapBytes());
    if (write(log, line, static_cast<std::size_t>(length)) != length && !told)
      told = true, Tell(std::string("cannot write the heap log: ") + std::strerror(errno));
  };
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A trace or demo into a pipe whose reader has gone fails to be written
  // (and is told after the game) instead of ending the program at once.
  std::signal(SIGPIPE, SIG_IGN);
  Options options;
  const std::string settingsPath = SettingsPath();
  const SettingsRead settings = settingsPath.empty() ? SettingsRead{} : ReadSettings(settingsPath);
  ApplySettings(settings.Values, options.Sdl);
  if (int status = ParseOptions(argc, argv, options); status >= 0) return status;
  // The settings' language (the reader has said a bad one, and kept German), or --language's.
  options.Run.Language = options.Sdl.Language;

  RunHooks hooks;
  hooks.FindData = [&] { return FindData(options.Data); };
  hooks.OpenBackend = [&](double tickMs) {
    // A broken setting is said once, and the game starts with its default.
    for (const FileProblem& problem : settings.Problems) Tell(problem);
    KeepChanges(settingsPath, settings.Values, options.Sdl);
    options.Sdl.TickMs = tickMs;
    return MakeSdlBackend(options.Sdl);
  };
  if (!LogHeap(hooks)) return CannotGoOn;
  return RunGame(options.Run, hooks);
}
