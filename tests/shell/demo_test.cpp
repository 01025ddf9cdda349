#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "game_fixture.h"
#include "shell/demo.h"
#include "shell/shell.h"
#include "scratch_folder.h"

namespace {

TEST(Demo, MalformedDemosAreRefusedNamingTheLine) {
  // text, the line the message must name
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 1},
      {"zorblix-demo 2\nseed 1\nend\n", 1},
      {"zorblix-demo 1\nseed x\nend\n", 2},
      {"zorblix-demo 1\nseed 1\ntick-ms 0\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n5 KeyWarp\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n5\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n0 -\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n-4 KeyUp\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n4 KeyUp+\nend\n", 3},
      {"zorblix-demo 1\nseed 1\n4 KeyUp\n", 3},           // truncated: no end after the last line
      {"zorblix-demo 1\n4 KeyUp\nend\n", 3},              // no seed
      {"zorblix-demo 1\nseed 1\nend\n3 KeyUp\n", 4},      // something after the end
      {"zorblix-demo 1\nseed 1\nhello\nend\n", 3},
      {"zorblix-demo 1\nseed 1\nseed 2\nend\n", 3},               // a second seed
      {"zorblix-demo 1\nseed 1\ntick-ms 10\ntick-ms 10\nend\n", 4},  // a second period
      {"zorblix-demo 1\nseed 1\n3 KeyUp\nseed 2\nend\n", 4},       // a seed after the first run
      {"zorblix-demo 1\n3 KeyUp\nseed 2\nend\n", 3},                // the only seed, after a run
      {"zorblix-demo 1\nseed 1\n3 KeyUp\ntick-ms 10\nend\n", 4},   // a period after the first run
  };
  for (const auto& [text, line] : cases) {
    try {
      ParseDemo(text, "broken.demo");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DemoError& e) {
      EXPECT_EQ(e.Problem.Path, "broken.demo");
      EXPECT_EQ(e.Problem.Line, line) << text << " -> " << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("broken.demo:" + std::to_string(line) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(Demo, ParsesRunsWithStatesSeedAndPeriod) {
  const Demo d = ParseDemo(
      "zorblix-demo 1\r\nseed 99\r\ntick-ms 10\r\n# a comment\r\n3 -\r\n2 KeyLeft+KeyUp\r\nend\r\n", "crlf.demo");
  EXPECT_EQ(d.Seed, 99u);
  EXPECT_EQ(d.TickMs, 10.0);
  ASSERT_EQ(d.Runs.size(), 2u);
  EXPECT_EQ(d.Runs[0].Polls, 3);
  EXPECT_TRUE(d.Runs[0].States.none());
  EXPECT_EQ(d.Runs[1].States, Keys({KeyLeft, KeyUp}));
  EXPECT_EQ(InputStatesText(d.Runs[1].States), "KeyUp+KeyLeft");
}

// Runs a whole program on the headless backend with the demo's keys, until
// the demo runs out; returns the hash of the final state.
std::uint64_t PlayDemo(const Demo& d, std::string* trace = nullptr) {
  HeadlessBackend backend;
  backend.SetKeyScript(d.Runs, true);
  Game g(backend);
  g.SeedFixed = true;
  g.FixedSeed = d.Seed;
  std::ostringstream lines;
  try {
    RunTimer1(g, [&](long long tick) { lines << TraceLine(g, tick) << '\n'; });
  } catch (const ProgramClosing&) {
  }
  if (trace) *trace = lines.str();
  return GameHash(g);
}

// Esc ends the story and skips the logo, Enter starts a game, the hero is
// steered left for a while and up for a while, then Esc ends the game and
// the menu waits until the demo runs out.
const char* WalkLeft =
    "zorblix-demo 1\nseed 42\ntick-ms 15.625\n"
    "2 KeyEscape\n1 KeyEnter\n30 KeyLeft\n40 KeyUp\n60 -\n1 KeyEscape\nend\n";

TEST(Demo, HandWrittenDemoWalksTheHeroLeft) {
  std::string trace;
  PlayDemo(ParseDemo(WalkLeft, "walk-left.demo"), &trace);
  std::istringstream lines(trace);
  std::string line;
  std::getline(lines, line);
  // The first tick set up level 1 and took the hero's first step left.
  EXPECT_NE(line.find("\"tick\":1,\"Level\":1,\"Lives\":4"), std::string::npos) << line;
  EXPECT_NE(line.find("\"Hero\":{\"x\":159,\"y\":100,\"dir\":4}"), std::string::npos) << line;
  std::getline(lines, line);
  EXPECT_NE(line.find("\"Hero\":{\"x\":158,\"y\":100,\"dir\":4}"), std::string::npos) << line;
}

TEST(Demo, SameDemoSameHash) {
  const Demo d = ParseDemo(WalkLeft, "walk-left.demo");
  EXPECT_EQ(PlayDemo(d), PlayDemo(d));
  Demo other = d;
  other.Seed = 43;  // the ghosts choose otherwise
  EXPECT_NE(PlayDemo(d), PlayDemo(other));
}

TEST(Demo, RecordedRunPlaysBackToTheSameState) {
  const TempFolder folder("demo-test");
  const std::string path = (folder.path / "recorded.demo").string();
  const Demo script = ParseDemo(WalkLeft, "walk-left.demo");
  std::uint64_t recordedHash = 0;
  {
    HeadlessBackend inner;
    inner.SetKeyScript(script.Runs, true);
    OutputFile out;
    ASSERT_TRUE(out.Open(path)) << out.Error();
    RecordingBackend recorder(inner, out, 42, 15.625);
    Game g(recorder);
    g.SeedFixed = true;
    g.FixedSeed = 42;
    EXPECT_THROW(RunTimer1(g), ProgramClosing);
    recorder.Finish();
    recordedHash = GameHash(g);
  }
  const Demo recorded = LoadDemo(path);
  EXPECT_EQ(recorded.Seed, 42u);
  EXPECT_EQ(PlayDemo(recorded), recordedHash);
}

}  // namespace
