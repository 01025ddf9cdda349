// The demo and trace a run writes over the player's old ones: a run that
// cannot start (no display, a SoundFont that turns out not to load while
// the game starts) leaves them as they were; a game that starts replaces them.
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

#include "platform/headless/headless_backend.h"
#include "scratch_folder.h"
#include "shell/run.h"

namespace {

namespace fs = std::filesystem;

struct SoundFontFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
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
      {"no display", []() -> std::unique_ptr<Backend> { throw std::runtime_error("no display"); }, kCannotGoOn, true},
      {"a SoundFont that fails while the game starts", [] { return std::make_unique<SettlingBackend>(3, true); },
       kCannotGoOn, true},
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
    hooks.EndsTheRun = [](const std::exception& e) { return dynamic_cast<const SoundFontFailed*>(&e) != nullptr; };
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

}  // namespace
