// The demo and trace a run writes over the player's old ones: a run that
// cannot start (no display, a SoundFont that turns out not to load while
// the game starts) leaves them as they were; a game that starts replaces
// them. An error that stops a game in play is told where it belongs, after
// the demo's end is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "scratch_folder.h"
#include "shell/run.h"

namespace {

namespace fs = std::filesystem;

struct SoundFontFailed : GameStops {
  explicit SoundFontFailed(const std::string& why) : GameStops(CannotGoOn, why) {}
};

// A backend that settles after a few polls, as the window's does once the
// SoundFont has loaded in the background: a SoundFont that failed ends the
// run at the next poll; else the game plays until its keys run out.
class SettlingBackend : public HeadlessBackend {
 public:
  SettlingBackend(int settlesAfter, bool fails) : settlesAfter_(settlesAfter), fails_(fails) {
    SetKeyScript({{50, {}}}, true);
  }
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    if (++polls_ > settlesAfter_ && fails_) throw SoundFontFailed("the SoundFont empty.sf2 is not a SoundFont that can be played");
    return HeadlessBackend::PollInput(keyMap);
  }
  bool Settled() override { return polls_ >= settlesAfter_; }

 private:
  int settlesAfter_, polls_ = 0;
  bool fails_;
};

std::string Read(const fs::path& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

TEST(RunFiles, ThePlayersFilesAreReplacedOnlyOnceTheGameHasStarted) {
  const struct {
    const char* What;
    std::function<std::unique_ptr<Backend>()> Open;
    int Status;
    bool Kept;
  } cases[] = {
      {"no display", []() -> std::unique_ptr<Backend> { throw std::runtime_error("no display"); }, CannotGoOn, true},
      {"a SoundFont that fails while the game starts", [] { return std::make_unique<SettlingBackend>(3, true); },
       CannotGoOn, true},
      {"a game that starts", [] { return std::make_unique<SettlingBackend>(3, false); }, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TempFolder folder("run-files");
    const fs::path demo = folder.path / "keep.demo", trace = folder.path / "keep.jsonl";
    std::ofstream(demo) << "mine\n";
    std::ofstream(trace) << "mine too\n";
    RunOptions options;
    options.Record = demo.string();
    options.Trace = trace.string();
    options.Seed = 1;
    RunHooks hooks;
    hooks.FindData = [] { return std::string(ZORBLIX_SOURCE_DIR) + "/data"; };
    hooks.OpenBackend = [&](double) { return c.Open(); };
    std::string refused;
    hooks.Refuse = [&](const std::string& why) { refused = why; };
    EXPECT_EQ(RunGame(options, hooks), c.Status) << refused;
    if (c.Kept) {
      EXPECT_EQ(Read(demo), "mine\n");
      EXPECT_EQ(Read(trace), "mine too\n");
    } else {
      const std::string recorded = Read(demo);
      EXPECT_EQ(recorded.rfind("zorblix-demo 1\nseed 1\n", 0), 0u) << recorded;
      EXPECT_EQ(recorded.substr(recorded.size() - 4), "end\n");
      EXPECT_NE(Read(trace), "mine too\n");
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.demo", "keep.jsonl"})) << "a temporary file was left";
  }
}

// A backend on which the game stops with an error at its tenth poll, once
// it has started; what its window's error box shows goes to shown, after
// checking that the demo has its end by then.
class StoppingBackend : public HeadlessBackend {
 public:
  StoppingBackend(std::function<void()> stop, std::function<void(const std::string&)> shown)
      : stop_(std::move(stop)), shown_(std::move(shown)) {
    SetKeyScript({{50, {}}}, true);
  }
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    if (++polls_ == 10) stop_();
    return HeadlessBackend::PollInput(keyMap);
  }
  void ShowError(const std::string& message) override { shown_(message); }

 private:
  std::function<void()> stop_;
  std::function<void(const std::string&)> shown_;
  int polls_ = 0;
};

TEST(RunFiles, AnErrorThatStopsTheGameIsToldWhereItBelongsAfterTheDemoEnds) {
  const std::string data = std::string(ZORBLIX_SOURCE_DIR) + "/data";
  const struct {
    const char* What;
    std::function<void()> Stop;
    int Status;
    std::string InWindow, Refused;
  } cases[] = {
      {"a level file that breaks in play",
       [] { throw LevelError({"level2.inc", 0, "cannot open the level file (is not a regular file)"}); }, CannotGoOn,
       "Zorblix cannot go on: level2.inc: cannot open the level file (is not a regular file) (in " + data + ")", ""},
      {"a SoundFont named that fails to load in play",
       [] { throw SoundFontFailed("the SoundFont empty.sf2 is not a SoundFont that can be played"); }, CannotGoOn, "",
       "the SoundFont empty.sf2 is not a SoundFont that can be played"},
      {"a stop refused with its own status", [] { throw GameStops(Refused, "no such game"); }, Refused, "", "no such game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TempFolder folder("run-stops");
    const fs::path demo = folder.path / "stopped.demo";
    RunOptions options;
    options.Record = demo.string();
    options.Seed = 1;
    // Each message is said after the demo's end is written: a signal may
    // end the program while the player reads it.
    const auto said = [&](std::string& where) {
      return [&](const std::string& why) {
        const std::string recorded = Read(demo);
        EXPECT_EQ(recorded.substr(recorded.size() - 4), "end\n") << recorded;
        where = why;
      };
    };
    std::string inWindow, refused;
    RunHooks hooks;
    hooks.FindData = [&] { return data; };
    hooks.OpenBackend = [&](double) { return std::make_unique<StoppingBackend>(c.Stop, said(inWindow)); };
    hooks.Refuse = said(refused);
    EXPECT_EQ(RunGame(options, hooks), c.Status);
    EXPECT_EQ(inWindow, c.InWindow);
    EXPECT_EQ(refused, c.Refused);
  }
}

}  // namespace
