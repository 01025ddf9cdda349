#include "shell/run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/game.h"
#include "maze/maze.h"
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

}  // namespace

int RunGame(RunOptions options, const RunHooks& hooks) {
  const auto refuse = [&](const std::string& why) {
    if (hooks.Refuse)
      hooks.Refuse(why);
    else
      Tell(why);
  };

  // A demo is read whole, and refused, before anything runs.
  Demo demo;
  const std::string& demoFile = !options.TimeDemo.empty() ? options.TimeDemo : options.Play;
  if (!demoFile.empty()) {
    try {
      demo = LoadDemo(demoFile);
    } catch (const DemoError& e) {
      refuse(e.what());
      return kRefused;
    }
    options.Seed = demo.Seed;
    options.TickMs = demo.TickMs;
  }

  // The level files and music are found before any window opens.
  const std::string data = hooks.FindData();
  if (data.empty()) return kCannotGoOn;

  // The files the program writes are opened before any window: one that
  // cannot be (a pipe that nothing reads, a folder) stops it at once.
  OutputFile record, trace;
  for (auto [file, path] : {std::pair{&record, &options.Record}, std::pair{&trace, &options.Trace}})
    if (!path->empty() && !file->Open(*path)) {
      refuse(file->Error());
      return kCannotGoOn;
    }

  std::unique_ptr<Backend> base;
  HeadlessBackend* headless = nullptr;
  if (options.Headless || !options.TimeDemo.empty()) {
    auto h = std::make_unique<HeadlessBackend>();
    h->SetTickMs(options.TickMs);
    // Without a window the demo's keys are the script; with none, the
    // program ends at its first poll.
    h->SetKeyScript(demo.Runs, true);
    h->KeepsLog = false;
    headless = h.get();
    base = std::move(h);
  } else {
    try {
      base = hooks.OpenBackend(options.TickMs);
    } catch (const std::exception& e) {
      refuse(e.what());
      return kCannotGoOn;
    }
  }

  // Around the backend: the recorder or the player of a demo.
  std::unique_ptr<Backend> wrapper;
  if (!options.Record.empty()) {
    if (!options.Seed) options.Seed = base->ClockMs();
    wrapper = std::make_unique<RecordingBackend>(*base, std::move(record), *options.Seed, options.TickMs);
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
  std::filesystem::current_path(data, moved);
  if (moved) {
    refuse("cannot enter the data folder " + data + ": " + moved.message());
    return kCannotGoOn;
  }

  auto game = std::make_unique<Game>(backend, options.Language);
  if (options.Seed) {
    game->SeedFixed = true;
    game->FixedSeed = *options.Seed;
  }
  if (hooks.Playing) hooks.Playing(game.get());
  const auto start = std::chrono::steady_clock::now();
  long long ticks = 0;
  int status = 0;
  try {
    std::function<void(long long)> afterTick;
    if (trace.IsOpen() || hooks.AfterTick)
      afterTick = [&](long long tick) {
        if (trace.IsOpen()) {
          trace.Stream() << TraceLine(*game, tick) << '\n';
          // Played in real time, a line is written as its tick comes, so the
          // trace can be followed while the game runs; headless, in blocks.
          if (headless)
            trace.Check();
          else
            trace.Flush();
        }
        if (hooks.AfterTick) hooks.AfterTick(tick);
      };
    ticks = RunTimer1(*game, afterTick);
  } catch (const ProgramClosing&) {
    // The window was closed, a signal came or the demo ran out: leave at
    // once, wherever the game was.
    ticks = headless ? headless->Ticks : 0;
  } catch (const LevelError& e) {
    finishFiles();
    backend.ShowError(std::string("Zorblix cannot go on: ") + e.what() + " (in " + data + ")");
    status = kCannotGoOn;
  } catch (const std::exception& e) {
    if (!hooks.EndsTheRun || !hooks.EndsTheRun(e)) throw;
    finishFiles();
    refuse(e.what());
    status = kCannotGoOn;
  }
  finishFiles();
  if (hooks.Playing) hooks.Playing(nullptr);

  if (!options.TimeDemo.empty() && status == 0) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t hash = GameHash(*game);
    PrintTimeDemo(ticks, seconds, hash);
    if (hooks.TimeDemoDone) hooks.TimeDemoDone(ticks, seconds, hash);
  }
  // A demo or trace that could not be written fully is no success.
  if (TellWriteErrors({recorder ? recorder->WriteError() : std::string(), trace.Error()}) && status == 0)
    status = kCannotGoOn;
  return status;
}
