#include "game_fixture.h"
#include "shell/shell.h"

namespace {

// A game in play on a small closed maze: the hero at his start in a
// corridor, the ghosts at home, and a pellet far away so that the level
// stays open.
struct PlayGame : TestGame {
  PlayGame() {
    LayMap({
        "################################",
        "#..............................#",
        "################################",
    }, 1);
    LayMap({
        "################################",
        "#                              #",
        "################################",
    }, 7);
    LayMap({
        "################################",
        "#                              #",
        "################################",
    }, 9);
    g().Started = 1;
    g().HeroDir = g().WantedDir = 4;
  }
  // The keys as the last poll of the previous tick left them.
  void Hold(std::initializer_list<InputState> keys) { g().DXInput1.States = Keys(keys); }
};

TEST(GameTick, SpeedKeysLastOneWins) {
  // keys held, SpeedMode after the tick
  const std::vector<std::pair<std::vector<InputState>, int>> cases = {
      {{KeyF2}, 1}, {{KeyF3}, 2}, {{KeyF1, KeyF3}, 2}, {{KeyF1, KeyF2}, 1}, {{KeyF1}, 0}};
  for (const auto& [keys, speed] : cases) {
    PlayGame t;
    t.g().SpeedMode = 1;
    for (InputState k : keys) t.g().DXInput1.States.set(k);
    GameTick(t.g());
    EXPECT_EQ(t.g().SpeedMode, speed);
  }
}

TEST(GameTick, F5HeldFlipsTheVerticalBlankWaitInEveryTick) {
  PlayGame t;
  for (int tick = 1; tick <= 4; ++tick) {
    const int presents = t.Backend.Presents, waited = t.Backend.VSyncPresents;
    t.Hold({KeyF5});
    GameTick(t.g());
    const bool on = tick % 2 == 1;
    EXPECT_EQ(t.g().DXDraw1.WaitForVBlank(), on) << tick;
    // Every present of the tick waits while the switch is on, and none while it is off.
    ASSERT_GT(t.Backend.Presents, presents) << tick;
    EXPECT_EQ(t.Backend.VSyncPresents - waited, on ? t.Backend.Presents - presents : 0) << tick;
  }
}

TEST(GameTick, ExtraLifeOnlyWithF11AndF9Together) {
  // keys, lives after three ticks, status line drawn
  struct Case {
    std::vector<InputState> Keys;
    int Lives;
    bool StatusLine;
  };
  const std::vector<Case> cases = {
      {{KeyF11, KeyF9}, 7, true}, {{KeyF9}, 4, true}, {{KeyF11}, 4, false}};
  for (const Case& c : cases) {
    PlayGame t;
    t.g().DXDraw1.Surface.FillRect(0, 180, 320, 200, clRed);
    for (int i = 0; i < 3; ++i) {
      for (InputState k : c.Keys) t.g().DXInput1.States.set(k);
      GameTick(t.g());
    }
    EXPECT_EQ(t.g().Lives, c.Lives);
    // The score's black oval stands where the red was.
    EXPECT_EQ(t.At(120, 193) == clBlack, c.StatusLine);
  }
}

TEST(GameTick, EscEndsTheGameAndANewOneStartsInTheSameTick) {
  PlayGame t;
  t.g().Level = 3;
  t.g().Score = 1230;
  t.g().Lives = 2;
  t.Hold({KeyEscape});
  // The title menu after the game-over screen: Enter starts a new game.
  t.Backend.SetKeyScript({{1, Keys({KeyEnter})}});
  GameTick(t.g());
  EXPECT_EQ(t.g().Lives, 4);
  EXPECT_EQ(t.g().Level, 1);
  // Reset to 0; the new game's first step, in this same tick, may eat the
  // pellet on the hero's start cell.
  EXPECT_LE(t.g().Score, 10);
  EXPECT_EQ(t.g().BlinkyDir, 1);
  EXPECT_EQ(t.g().InkyDir, 1);
  EXPECT_EQ(t.CountSound("music gameover.mid"), 1);
}

TEST(GameTick, BonusDecisionEvery699Ticks) {
  PlayGame t;
  t.g().FruitClock = 1;
  for (int tick = 1; tick <= 699 * 2; ++tick) {
    GameTick(t.g());
    if (tick == 698) EXPECT_EQ(t.g().FruitClock, 699);
    if (tick == 699 || tick == 1398) EXPECT_EQ(t.g().FruitClock, 1) << tick;
  }
}

TEST(GameTick, FrightenedGhostMovesOnlyInOddTicksAllStepsOfThem) {
  PlayGame t;
  // Clyde in the corridor of row 7 going right, between cell centres.
  t.g().ClydeX = 43;
  t.g().ClydeY = 70;
  t.g().ClydeDir = 3;
  t.g().ClydeScared = 50;
  t.g().SpeedMode = 2;
  t.g().TickParity = 1;
  GameTick(t.g());
  EXPECT_EQ(t.g().ClydeX, 47);  // four game steps, a pixel each
  GameTick(t.g());
  EXPECT_EQ(t.g().ClydeX, 47);  // none in the even tick
}

TEST(Timer1Timer, QuittingFromTheFirstMenuStartsNoLevelButFinishesTheTick) {
  TestGame t;
  // Esc ends the story and skips the logo; Up then Enter chooses quit.
  t.Backend.SetKeyScript({{2, Keys({KeyEscape})}, {1, Keys({KeyUp})}, {1, Keys({KeyEnter})}});
  Timer1Timer(t.g());
  EXPECT_EQ(t.g().Started, 1);
  EXPECT_EQ(t.g().QuitRequested, 1);
  EXPECT_TRUE(t.g().Application.Terminated);
  EXPECT_EQ(t.CountSound("music level1.mid"), 0);
  EXPECT_EQ(t.g().TickParity, 1);  // the tick of play ran once
  EXPECT_EQ(t.g().FruitClock, 2);
  EXPECT_FALSE(t.Backend.CursorShown);
}

TEST(Timer1Timer, FirstTickStartsLevelOneAfterTheMenu) {
  TestGame t;
  t.Backend.SetKeyScript({{2, Keys({KeyEscape})}, {1, Keys({KeyEnter})}});
  t.g().SeedFixed = true;
  t.g().FixedSeed = 7;
  Timer1Timer(t.g());
  EXPECT_EQ(t.g().Started, 1);
  EXPECT_EQ(t.CountSound("music level1.mid"), 1);
  // Set to 1 by the set-up, then one hero step of the tick drew him.
  EXPECT_EQ(t.g().HeroFrame, 2);
  EXPECT_EQ(t.g().StepCount, 1);
}

}  // namespace

// Counts, at every present, whether the points text and the eaten-ghost
// marker are on the surface.
struct PopUpWatch : HeadlessBackend {
  std::vector<bool> Text, Marker;
  void Present(const Surface& s, bool vsync) override {
    HeadlessBackend::Present(s, vsync);
    bool text = false, marker = false;
    for (int y = 90; y <= 100; ++y)
      for (int x = 145; x <= 174; ++x) text = text || s.At(x, y) == clWhite;
    for (int y = 130; y < 140; ++y)
      for (int x = 250; x < 260; ++x) marker = marker || s.At(x, y) != clBlack;
    Text.push_back(text);
    Marker.push_back(marker);
  }
};

// An item eaten in a tick shows its points in that tick's frame and the 49
// after it, drawn before each present and erased after it; a ghost eaten
// shows its marker in 199 frames, redrawn after the cells under it are
// blackened at the start of every tick.
TEST(GameTick, PointsShowFiftyFramesAndTheMarkerOneHundredNinetyNine) {
  PopUpWatch backend;
  Game g(backend);
  for (int r = 1; r <= 20; ++r)
    for (int k = 1; k <= 32; ++k) g.Maze.Write(r, k, 1, 88);
  for (int k = 15; k <= 18; ++k) g.Maze.Write(10, k, 1, 0);  // under the points box
  g.Maze.Write(14, 26, 1, 0);                                   // under the marker
  g.Maze.Write(2, 2, 1, 2);                                     // a pellet keeps the level open
  g.Started = 1;
  g.HeroX = 60, g.HeroY = 150;  // walled in, as the ghosts are at home
  g.PointsShown = 300, g.PointsShowTime = 50;  // as if eaten in the first tick's steps
  g.EatenPoints = 400, g.EatenMarkX = 250, g.EatenMarkY = 130, g.EatenShowTime = 200;
  for (int tick = 0; tick < 260; ++tick) {
    GameTick(g);
    EXPECT_EQ(g.DXDraw1.Surface.At(150, 95), clBlack) << "erased after the present of tick " << tick;
  }
  ASSERT_EQ(backend.Text.size(), 260u);
  for (std::size_t i = 0; i < backend.Text.size(); ++i) {
    EXPECT_EQ(backend.Text[i], i < 50) << "frame " << i;
    EXPECT_EQ(backend.Marker[i], i < 199) << "frame " << i;
  }
}
