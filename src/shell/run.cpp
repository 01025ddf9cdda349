#include "shell/run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/game.h"
#include "formats/text.h"
#include "platform/headless/headless_backend.h"
#include "platform/tell.h"
#include "platform/user_files.h"
#include "shell/demo.h"
#include "shell/shell.h"

namespace {

// The time demo's figures, as the benchmarks and the page's test read them.
void PrintTimeDemo(long long ticks, double seconds, std::uint64_t hash) {
  std::printf("ticks %lld\nseconds %.3f\nticks per second %.0f\nhash %016llx\n", ticks, seconds,
              seconds > 0 ? ticks / seconds : 0.0, static_cast<unsigned long long>(hash));
}

// Calls started once, at the first poll that the game gets from a backend
// that had settled before it (a SoundFont that cannot be loaded ends the
// run at that poll at the latest): from there on the game has really started.
class StartingBackend : public ForwardingBackend {
 public:
  StartingBackend(Backend& inner, std::function<void()> started) : ForwardingBackend(inner), started_(std::move(started)) {}
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    const bool settled = inner_.Settled();
    const InputStates states = inner_.PollInput(keyMap);
    if (settled && started_) std::exchange(started_, nullptr)();
    return states;
  }

 private:
  std::function<void()> started_;
};

// The files a run writes, the demo recorded and the trace, and the
// recorder that writes the demo.
struct RunFiles {
  OutputFile Record, Trace;
  RecordingBackend* Recorder = nullptr;
  bool Opened = false;

  // Opened before any window: one that cannot be (a pipe that nothing
  // reads, a folder) stops the program at once. Those the player has under
  // the names stay as they were until the game has started: a run that
  // cannot start (no display, a SoundFont that does not load, a broken
  // level file) costs nothing.
  void Open(const RunOptions& options) {
    for (auto [file, path] : {std::pair{&Record, &options.Record}, std::pair{&Trace, &options.Trace}})
      if (!path->empty() && !file->Open(*path)) throw GameStops(CannotGoOn, file->Error());
    Opened = true;
  }
  // The demo's end and the trace's last lines are written before anything
  // can stop the program for good (a signal during the error message box).
  void Finish() {
    if (Recorder) Recorder->Finish();
    if (Trace.IsOpen()) Trace.Flush();
  }
  // After the game: true, once told, when a demo or trace could not be written fully.
  bool WriteFailed() const { return Opened && TellWriteErrors({Record.Error(), Trace.Error()}); }
};

// What one run holds, set up step by step in this order (and taken down in
// the reverse): the demo recorder writes into the files until its end.
struct Run {
  Run(RunOptions options, const RunHooks& hooks) : Options(std::move(options)), Hooks(hooks) {}
  RunOptions Options;
  const RunHooks& Hooks;
  Demo Played;       // the demo played back or timed, if any
  std::string Data;  // the folder of the level files and music
  RunFiles Files;
  std::unique_ptr<Backend> Base, Wrapper;
  HeadlessBackend* Headless = nullptr;
  std::unique_ptr<StartingBackend> Outer;  // what the game plays on
  std::unique_ptr<Game> TheGame;
};

// A demo is read whole, and refused, before anything runs; it gives the
// run its seed and tick period.
void ReadDemo(Run& run) {
  RunOptions& options = run.Options;
  const std::string& demoFile = !options.TimeDemo.empty() ? options.TimeDemo : options.Play;
  if (demoFile.empty()) return;
  run.Played = LoadDemo(demoFile);
  options.Seed = run.Played.Seed;
  options.TickMs = run.Played.TickMs;
}

// The headless backend for a time demo or --headless, else the entry's;
// around it the recorder or the player of a demo.
void OpenBackend(Run& run) {
  RunOptions& options = run.Options;
  if (options.Headless || !options.TimeDemo.empty()) {
    auto h = std::make_unique<HeadlessBackend>();
    h->SetTickMs(options.TickMs);
    // Without a window the demo's keys are the script; with none, the
    // program ends at its first poll.
    h->SetKeyScript(run.Played.Runs, true);
    h->KeepsLog = false;
    run.Headless = h.get();
    run.Base = std::move(h);
  } else {
    try {
      run.Base = run.Hooks.OpenBackend(options.TickMs);
    } catch (const GameStops&) {
      throw;
    } catch (const std::exception& e) {
      throw GameStops(CannotGoOn, e.what());
    }
  }

  if (!options.Record.empty()) {
    if (!options.Seed) options.Seed = run.Base->ClockMs();
    auto recorder = std::make_unique<RecordingBackend>(*run.Base, run.Files.Record, *options.Seed, options.TickMs);
    run.Files.Recorder = recorder.get();
    run.Wrapper = std::move(recorder);
  } else if (!options.Play.empty() && !run.Headless) {
    run.Wrapper = std::make_unique<PlaybackBackend>(*run.Base, run.Played.Runs);
  }
  run.Outer = std::make_unique<StartingBackend>(run.Wrapper ? *run.Wrapper : *run.Base, [&files = run.Files] {
    files.Record.Place();
    files.Trace.Place();
  });
}

// Every file named on the command line is open by now: the game reads its
// level files and music from the data folder, as from the current directory.
void EnterDataFolder(const std::string& data) {
  std::error_code moved;
  std::filesystem::current_path(data, moved);
  if (moved) throw GameStops(CannotGoOn, "cannot enter the data folder " + ShownPath(data) + ": " + moved.message());
}

// The ticks the game timer ran, and in how long.
struct Played {
  long long Ticks = 0;
  double Seconds = 0;
};

// Runs the game timer until the game ends or the player leaves.
Played Play(Run& run) {
  const RunHooks& hooks = run.Hooks;
  run.TheGame = std::make_unique<Game>(*run.Outer, run.Options.Language);
  Game& game = *run.TheGame;
  if (run.Options.Seed) {
    game.SeedFixed = true;
    game.FixedSeed = *run.Options.Seed;
  }
  if (hooks.Playing) hooks.Playing(&game);
  OutputFile& trace = run.Files.Trace;
  std::function<void(long long)> afterTick;
  if (trace.IsOpen() || hooks.AfterTick)
    afterTick = [&](long long tick) {
      if (trace.IsOpen()) {
        trace.Write(TraceLine(game, tick) + '\n');
        // Played in real time, a line is written as its tick comes, so the
        // trace can be followed while the game runs; headless, in blocks.
        if (!run.Headless) trace.Flush();
      }
      if (hooks.AfterTick) hooks.AfterTick(tick);
    };
  const auto start = std::chrono::steady_clock::now();
  Played played;
  try {
    played.Ticks = RunTimer1(game, afterTick);
  } catch (const ProgramClosing&) {
    // The window was closed, a signal came or the demo ran out: leave at
    // once, wherever the game was.
    played.Ticks = run.Headless ? run.Headless->Ticks : 0;
  }
  played.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return played;
}

// The time demo's figures, for the terminal and the entry.
void TellTimeDemo(const Run& run, const Played& played) {
  const std::uint64_t hash = GameHash(*run.TheGame);
  PrintTimeDemo(played.Ticks, played.Seconds, hash);
  if (run.Hooks.TimeDemoDone) run.Hooks.TimeDemoDone(played.Ticks, played.Seconds, hash);
}

// Tells the player why the run stops: in the game's window, with the data
// folder, for a file of the game's own once the window is open; else on the
// terminal or the page.
void TellWhyItStops(const Run& run, const GameStops& stop) {
  if (stop.Where == GameStops::InWindow && run.Outer)
    run.Outer->ShowError(std::string("Zorblix cannot go on: ") + stop.what() + " (in " + ShownPath(run.Data) + ")");
  else if (run.Hooks.Refuse)
    run.Hooks.Refuse(stop.what());
  else
    Tell(stop.what());
}

}  // namespace

int RunGame(RunOptions options, const RunHooks& hooks) {
  Run run(std::move(options), hooks);
  Played played;
  int status = 0;
  try {
    ReadDemo(run);
    // The level files and music are found before any window opens.
    run.Data = hooks.FindData();
    if (run.Data.empty()) return CannotGoOn;
    run.Files.Open(run.Options);
    OpenBackend(run);
    EnterDataFolder(run.Data);
    played = Play(run);
    run.Files.Finish();
  } catch (const GameStops& stop) {
    run.Files.Finish();
    TellWhyItStops(run, stop);
    status = stop.Status;
  }
  if (run.TheGame && hooks.Playing) hooks.Playing(nullptr);
  if (!run.Options.TimeDemo.empty() && status == 0) TellTimeDemo(run, played);
  // A demo or trace that could not be written fully is no success.
  if (run.Files.WriteFailed() && status == 0) status = CannotGoOn;
  return status;
}
