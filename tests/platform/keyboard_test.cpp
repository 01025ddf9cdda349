// The keyboard between polls: a quick tap is seen once, held keys read as
// they stand, and a demo records what the game saw.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "game_fixture.h"
#include "core/catalogue.h"
#include "platform/tap_latch.h"
#include "shell/demo.h"

namespace {

// What happens between polls, one letter per event: 'd' Down pressed,
// 'u' Down released, 'e' Enter pressed, 'E' Enter released, '|' a poll.
struct Case {
  const char* Events;
  const char* Seen;  // per poll: "D" Down set, "E" Enter set, "DE" both, "-" none, joined by spaces
  const char* Why;
};

TEST(TapLatch, KeysBetweenPollsAreSeenAsTheGameExpects) {
  const Case cases[] = {
      {"du|||", "D - -", "a tap between two polls is seen at the next poll, once"},
      {"d|||u||", "D D D - -", "a held key reads as held at every poll, and up once released"},
      {"d|u|", "D -", "released after a poll saw it: not seen again"},
      {"dudu|", "D", "two taps before one poll: seen once"},
      {"d|udu|", "D D", "released and pressed again between polls: held as before"},
      {"deE|u|", "DE -", "a tap of Enter while Down is held: both seen"},
      {"|", "-", "nothing pressed"},
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    std::string seen;
    for (const char* e = c.Events; *e; ++e) {
      switch (*e) {
        case 'd': backend.PressKeys(Keys({KeyDown})); break;
        case 'u': backend.ReleaseKeys(Keys({KeyDown})); break;
        case 'e': backend.PressKeys(Keys({KeyEnter})); break;
        case 'E': backend.ReleaseKeys(Keys({KeyEnter})); break;
        case '|': {
          const InputStates s = backend.PollInput(KeyMap());
          std::string poll = std::string(s[KeyDown] ? "D" : "") + (s[KeyEnter] ? "E" : "");
          seen += (seen.empty() ? "" : " ") + (poll.empty() ? "-" : poll);
          break;
        }
      }
    }
    EXPECT_EQ(seen, c.Seen) << c.Events << ": " << c.Why;
  }
}

// Keys pressed before the backend knows the key map are kept by its own
// number for them and become taps when the map comes, once; a pause before
// that (Clear) drops them as it drops any tap.
TEST(TapLatch, KeysBeforeTheKeyMapAreTapsOnceItIsKnown) {
  const auto statesOf = [](int key) { return key == 1 ? Keys({KeyDown}) : key == 2 ? Keys({KeyEnter}) : InputStates(); };
  TapLatch latch;
  latch.KeyDownUnmapped(1);
  latch.KeyDownUnmapped(3);  // a key the map does not use
  EXPECT_TRUE(latch.Poll({}).none()) << "seen before the map was known";
  latch.Map(statesOf);
  EXPECT_EQ(latch.Poll(Keys({KeyEnter})), Keys({KeyDown, KeyEnter})) << "the kept key beside one held now";
  latch.Map(statesOf);
  EXPECT_TRUE(latch.Poll({}).none()) << "the kept key seen twice";

  latch.KeyDownUnmapped(2);
  latch.Clear();
  latch.Map(statesOf);
  EXPECT_TRUE(latch.Poll({}).none()) << "a key kept through a pause reached the game";
}

TEST(TapLatch, ADemoRecordsTheTapAsTheGameSawIt) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zorblix-tap-" + std::to_string(::getpid()) + ".demo");
  HeadlessBackend keyboard;
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(path.string())) << out.Error();
    RecordingBackend recorder(keyboard, out, 7, 15.625);
    recorder.PollInput(KeyMap());
    keyboard.PressKeys(Keys({KeyEnter}));
    keyboard.ReleaseKeys(Keys({KeyEnter}));
    recorder.PollInput(KeyMap());
    recorder.PollInput(KeyMap());
    recorder.Finish();
  }
  const Demo demo = LoadDemo(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(demo.Runs.size(), 3u);
  EXPECT_TRUE(demo.Runs[0].States.none());
  EXPECT_EQ(demo.Runs[1].Polls, 1);
  EXPECT_EQ(demo.Runs[1].States, Keys({KeyEnter}));
  EXPECT_TRUE(demo.Runs[2].States.none());
}

}  // namespace
