#include "front_end/front_end.h"
#include "game_fixture.h"

namespace {

constexpr long long StoryPolls = 340 + 99200;

long long CountSleeps(const HeadlessBackend& b, int ms) {
  long long n = 0;
  for (int s : b.Sleeps) n += s == ms;
  return n;
}

TEST(Opening, FullRunTimingMusicAndTheHeroLeftWhereHeEnded) {
  TestGame t;
  OpeningSequence(t.g());
  // 1165 ghost frames of 5 ms and 752 hero frames of 1 ms (the story's waits
  // are 1 ms polls too), and the fixed waits of 16.85 s.
  EXPECT_EQ(CountSleeps(t.Backend, 5), 1165);
  EXPECT_EQ(CountSleeps(t.Backend, 1), 99200 + 752);
  EXPECT_EQ(t.Backend.SleptMs - 340 * 15 - 99200 - 1165 * 5 - 752, 16850);
  EXPECT_EQ(t.Backend.Sounds, (std::vector<std::string>{"music 1.mid", "close music", "music 2.mid"}));
  EXPECT_EQ(t.g().HeroX, -50);
  EXPECT_EQ(t.g().HeroY, 110);
  EXPECT_EQ(t.g().HeroDir, 4);
  EXPECT_EQ(t.At(160, 75), clBlack);
}

TEST(Opening, EscStillHeldAfterTheStorySkipsTheLogoAndItsMusic) {
  TestGame t;
  t.Backend.SetKeyScript({{1000, Keys({KeyEscape})}});
  OpeningSequence(t.g());
  EXPECT_EQ(t.Backend.Sounds, (std::vector<std::string>{"music 1.mid", "close music"}));
  EXPECT_EQ(t.Backend.Polls, 2);  // the story's first frame, then step 3's first check
}

TEST(Opening, EscDuringTheAnimationEndsAtTheNextFrame) {
  // (polls after the story before Esc, "2.mid" started?)
  const std::vector<std::pair<long long, bool>> cases = {
      {10, false},           // Clyde carrying the first piece
      {1165 + 100, true},    // the hero's first run
      {1165 + 752, true},    // the check after "presents"
      {1165 + 753, true},    // after the author's line
      {1165 + 754, true},    // after the coarsest title
      {1165 + 755, true},    // after the coarser one
      {1165 + 756, true},    // after the fine one
      {1165 + 757, true},    // after the sharp title, before its 6.5 s
  };
  for (auto [after, music] : cases) {
    TestGame t;
    t.Backend.SetKeyScript({{StoryPolls + after, {}}, {1, Keys({KeyEscape})}});
    OpeningSequence(t.g());
    EXPECT_EQ(t.Backend.Polls, StoryPolls + after + 1) << after;
    EXPECT_EQ(t.CountSound("music 2.mid"), music ? 1 : 0) << after;
    EXPECT_EQ(t.At(140, 110), clBlack) << after;
    EXPECT_EQ(CountSleeps(t.Backend, 6500), 0) << after;  // the sharp title's wait is skipped too
  }
}

}  // namespace
