#include <filesystem>
#include <fstream>
#include <iterator>

#include "front_end/front_end.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "shell/shell.h"
#include "platform/bmp.h"
#include "game_fixture.h"
#include "scratch_folder.h"

namespace {

TEST(Story, RunsAbout104SecondsAndEndsBlackWithItsMusic) {
  TestGame t;
  StorySequence(t.g());
  // 340 frames of the forest sliding in at 15 ms, then 99.2 s of waits.
  EXPECT_EQ(t.Backend.SleptMs, 340 * 15 + 99200);
  EXPECT_EQ(t.Backend.Sounds, std::vector<std::string>{"music 1.mid"});
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 320; x += 7) ASSERT_EQ(t.At(x, y), clBlack);
}

TEST(Story, EscEndsItWithinOnePoll) {
  // (polls before Esc is held, polls taken in all)
  const std::vector<std::pair<long long, long long>> cases = {
      {0, 1},      // held from the start: the first frame of the slide
      {100, 101},  // during the slide
      {340 + 5, 340 + 6},  // during the first wait
      {5000, 5001},        // during a later wait
  };
  for (auto [before, polls] : cases) {
    TestGame t;
    t.Backend.SetKeyScript({{before, {}}, {1, Keys({KeyEscape})}});
    StorySequence(t.g());
    EXPECT_EQ(t.Backend.Polls, polls) << before;
    EXPECT_EQ(t.Backend.Sounds, std::vector<std::string>{"music 1.mid"});
    EXPECT_EQ(t.At(160, 100), clBlack);
  }
}

TEST(Story, FirstLineOnThePictureOthersOnABlackStrip) {
  TestGame t;
  StorySequence(t.g());
  // The first line sets a clear brush; every box step leaves it solid black.
  EXPECT_EQ(t.g().DXDraw1.Canvas.Brush, BrushStyle::Solid);
  EXPECT_EQ(t.g().DXDraw1.Canvas.BrushColor, clBlack);
  EXPECT_EQ(t.g().DXDraw1.Canvas.FontColor, clYellow);  // the hero has the last word
  // Presents: 2 black, 340 slide, 1 more; scene 1: 3 lines + 2 boxes;
  // scene 2: 2 + 21 lines + 20 boxes; scene 3: 2 + 14 lines + 14 boxes; the end.
  EXPECT_EQ(t.Backend.Presents, 1 + 340 + 1 + 5 + 2 + 41 + 2 + 28 + 1);
}

TEST(CutScene, AlarmLinesAndPauses) {
  TestGame t;
  t.Backend.SetKeyScript({{1000, Keys({KeyEscape})}});
  AlarmCutScene(t.g());
  EXPECT_EQ(t.Backend.Polls, 0);  // nothing skips it
  EXPECT_EQ(t.Backend.Sounds, std::vector<std::string>{"wave 7"});
  // The first line has no pause: it flashes for one present.
  EXPECT_EQ(t.Backend.Sleeps, (std::vector<int>{3000, 3000, 3000, 3000, 3000}));
  EXPECT_EQ(t.Backend.Presents, 2 + 5 + 4);
  EXPECT_EQ(t.g().DXDraw1.Canvas.FontColor, clRed);
}

TEST(CutScene, AfterTheFourthLevelOfEveryGame) {
  TestGame t;
  Game& g = t.g();
  LoadLevels(g);
  // level completed, cut-scenes seen in all so far
  const std::vector<std::pair<int, int>> firstGame = {{3, 0}, {4, 1}, {5, 1}};
  for (auto [level, scenes] : firstGame) {
    g.Level = level;
    NextLevel(g);
    EXPECT_EQ(t.CountSound("wave 7"), scenes) << "level " << level;
  }
  // A new game starts at level 1 again, and its fourth level shows the scene once more.
  t.Backend.SetKeyScript({{1, Keys({KeyEnter})}});
  GameReset(g);
  ASSERT_EQ(g.Level, 1);
  g.Level = 4;
  NextLevel(g);
  EXPECT_EQ(t.CountSound("wave 7"), 2);
}

TEST(Credits, ScrollFor441FramesOf40Ms) {
  TestGame t;
  CreditsSequence(t.g());
  EXPECT_EQ(t.Backend.SleptMs, 441 * 40);  // about 17.6 s
  EXPECT_EQ(t.Backend.Presents, 1 + 441);
  EXPECT_EQ(t.Backend.Polls, 441);
  EXPECT_EQ(t.At(100, 100), clBlack);  // blackened after every frame
}

TEST(Credits, EscAtTheStartEndsThemBeforeAnythingIsDrawn) {
  TestGame t;
  t.Backend.SetKeyScript({{1, Keys({KeyEscape})}});
  CreditsSequence(t.g());
  EXPECT_EQ(t.Backend.Presents, 1);
  EXPECT_EQ(t.Backend.Sounds, std::vector<std::string>{"music credits.mid"});
}

TEST(Credits, BlockRisesThroughTheScreen) {
  // Frame k (after the first black one) shows the block's first line at
  // n = 240 - (k - 1): the yellow title at n = 100 stands in frame 142.
  TestGame t;
  const TempFolder folder("credits-frames");
  const std::string dir = folder.path.string();
  t.Backend.SaveFramesTo(dir);
  t.Backend.SetKeyScript({{142, {}}, {1, Keys({KeyEscape})}});
  CreditsSequence(t.g());
  std::ifstream f(dir + "/frame-000142.bmp", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  const Picture frame = DecodeBmp(bytes);
  auto count = [&](Pixel colour, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 320; ++x) n += frame.At(x, y) == colour;
    return n;
  };
  EXPECT_GT(count(clYellow, 100, 112), 10);  // the title
  EXPECT_EQ(count(clYellow, 0, 100), 0);
  EXPECT_GT(count(clWhite, 115, 127), 10);   // the subtitle, 15 below
}

}  // namespace
