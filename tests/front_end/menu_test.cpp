#include "front_end/front_end.h"
#include "game_fixture.h"

namespace {

// Runs the title menu on a script of key runs; the script running out closes
// the program, so a menu that does not return fails the test instead of hanging.
struct MenuRun : TestGame {
  explicit MenuRun(std::vector<KeyRun> script) {
    Backend.SetKeyScript(std::move(script), true);
    TitleMenu(g());
  }
};

TEST(TitleMenu, BannerTurnIs32FramesOf40Ms) {
  TestGame t;
  BannerTurn(t.g());
  EXPECT_EQ(t.Backend.Presents, 32);
  EXPECT_EQ(t.Backend.SleptMs, 32 * 40);  // about 1.3 s
  EXPECT_EQ(t.g().BannerFrame, 33);
}

TEST(TitleMenu, EnterOnFirstEntryStartsAGame) {
  MenuRun m({{1, Keys({KeyEnter})}});
  EXPECT_EQ(m.g().QuitRequested, 0);
  EXPECT_FALSE(m.g().Application.Terminated);
  // Two banner turns and the first box; no pause after Enter.
  EXPECT_EQ(m.Backend.Presents, 32 + 1 + 1 + 32);
  EXPECT_EQ(m.g().MenuChoice, 1);
}

// Each case: the polls that move the highlight, then Enter; where the menu ends up.
struct MoveCase {
  const char* Name;
  std::vector<KeyRun> Moves;
  int Choice;
};

TEST(TitleMenu, MovesWrapAndCancel) {
  const std::vector<MoveCase> cases = {
      {"up from the first entry wraps to quit", {{1, Keys({KeyUp})}}, 4},
      {"down four times wraps to the first", {{4, Keys({KeyDown})}}, 1},
      {"up and down together stay", {{3, Keys({KeyUp, KeyDown})}}, 1},
      {"down twice", {{2, Keys({KeyDown})}}, 3},
  };
  for (const MoveCase& c : cases) {
    std::vector<KeyRun> script = c.Moves;
    // A choice of 2 or 3 would run the story or credits: Esc skips them,
    // then the fresh menu takes Enter on its first entry.
    script.push_back({1, Keys({KeyEnter})});
    script.push_back({1, Keys({KeyEscape})});
    script.push_back({1, Keys({KeyEnter})});
    MenuRun m(script);
    long long moves = 0;
    for (const KeyRun& r : c.Moves) moves += r.Polls;
    // Every move redraws the box and pauses 200 ms before the next poll.
    int pauses = 0;
    for (int s : m.Backend.Sleeps) pauses += s == 200;
    EXPECT_EQ(pauses, moves) << c.Name;
    if (c.Choice == 4) {
      EXPECT_EQ(m.g().QuitRequested, 1) << c.Name;
      EXPECT_TRUE(m.g().Application.Terminated) << c.Name;
    } else {
      EXPECT_EQ(m.g().QuitRequested, 0) << c.Name;
    }
  }
}

TEST(TitleMenu, EnterWithAMoveTakesTheEntryMovedTo) {
  // Enter with Down in one poll runs the story at once (no 200 ms pause);
  // Esc ends the story; the menu comes back on its first entry, where Enter
  // starts a game.
  MenuRun m({{1, Keys({KeyEnter, KeyDown})}, {1, Keys({KeyEscape})}, {1, Keys({KeyEnter})}});
  EXPECT_EQ(m.CountSound("music 1.mid"), 1);
  for (int s : m.Backend.Sleeps) EXPECT_NE(s, 200);
  EXPECT_EQ(m.g().QuitRequested, 0);
}

TEST(TitleMenu, CreditsReturnToAFreshMenu) {
  MenuRun m({{2, Keys({KeyDown})}, {1, Keys({KeyEnter})}, {1, Keys({KeyEscape})}, {1, Keys({KeyEnter})}});
  EXPECT_EQ(m.CountSound("music credits.mid"), 1);
  // Banner turns: the first, before the credits, after them, before the game.
  int frames = 0;
  for (int s : m.Backend.Sleeps) frames += s == 40;
  EXPECT_EQ(frames, 4 * 32);
}

TEST(TitleMenu, QuitTurnsTheBannerAndAsksTheProgramToEnd) {
  MenuRun m({{1, Keys({KeyUp})}, {1, Keys({KeyEnter})}});
  EXPECT_EQ(m.g().QuitRequested, 1);
  EXPECT_TRUE(m.g().Application.Terminated);
  EXPECT_EQ(m.Backend.Presents, 32 + 1 + 1 + 1 + 32);
}

}  // namespace
