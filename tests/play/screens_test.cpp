// The level-complete screen, the victory and the game-over screen.
#include <string>

#include "game_fixture.h"
#include "play/play_fixture.h"
#include "shell/shell.h"
#include "hero/hero.h"
#include "play_screens/play_screens.h"

namespace {

std::vector<std::string> Repeat(const std::vector<std::string>& part, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(LevelCompleteScreen, ScrollsIn181FramesAndHoldsTheLastFor2Seconds) {
  PlayGame t;
  Game& g = t.g();
  g.Score = 12340;
  g.Level = 5;
  Surface last;
  t.Backend.OnPresent = [&](const Surface& s) { last = s; };

  LevelCompleteScreen(g);

  EXPECT_EQ(t.Backend.Events, Join({{"stop music", "wave 6", "present"},
                                    Repeat({"present", "sleep 2"}, 181),
                                    {"sleep 2000"}}));
  // The last frame: the words at x 38, the score line risen to y 72.
  const BitmapFont& font = CanvasFont(g.DXDraw1.Canvas.FontSize);
  Surface expected;
  font.Draw(expected, 38, 50, "Level abgeschlossen", clWhite);
  font.Draw(expected, 120, 72, "12340", clRed);
  font.Draw(expected, 80, 72, "Punkte:", clRed);
  EXPECT_TRUE(SameSurface(last, expected));
  EXPECT_EQ(g.Lives, 4);
  EXPECT_EQ(g.GameWon, 0);
}

TEST(LevelCompleteScreen, EverySecondScreenOfTheRunGivesALifeAcrossGames) {
  PlayGame t;
  Game& g = t.g();
  const int gained[] = {0, 1, 0, 1, 0};
  for (int screen = 0; screen < 5; ++screen) {
    if (screen == 3) {  // a new game, by the game's own reset
      t.Backend.SetKeyScript({{1, Keys({KeyEnter})}});
      GameReset(g);
      ASSERT_EQ(g.Lives, 4);
    }
    const int before = g.Lives;
    LevelCompleteScreen(g);
    EXPECT_EQ(g.Lives - before, gained[screen]) << "screen " << screen + 1;
    EXPECT_EQ(g.LevelEndCount, screen + 1);
  }
}

TEST(LevelCompleteScreen, AfterTheVictoryCompletingALevelShowsAndChangesNothing) {
  PlayGame t;
  Game& g = t.g();
  g.GameWon = 1;
  g.Level = 18;
  g.LevelEndCount = 1;

  LevelCompleteScreen(g);

  EXPECT_TRUE(t.Backend.Events.empty());
  EXPECT_EQ(g.LevelEndCount, 1);
  EXPECT_EQ(g.Lives, 4);
}

TEST(LevelCompleteScreen, EmptyLevel17EndsInTheVictoryAndLaterLevelsPassWithoutAScreen) {
  PlayGame t;
  Game& g = t.g();
  g.Level = 17;  // its plane holds no pellet

  CheckLevelCleared(g);

  EXPECT_EQ(g.Level, 18);
  EXPECT_EQ(g.GameWon, 1);
  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.LevelEndCount, 1);
  EXPECT_EQ(t.CountSound("music end.mid"), 1);

  // The game steps left in the same tick clear the empty levels that follow.
  CheckLevelCleared(g);
  CheckLevelCleared(g);
  EXPECT_EQ(g.Level, 20);
  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.LevelEndCount, 1);
  EXPECT_EQ(t.CountSound("wave 6"), 1);
  EXPECT_EQ(t.CountSound("music end.mid"), 1);
}

TEST(VictoryScreen, CastleFallsThenTenLinesOfPraise) {
  PlayGame t;
  Game& g = t.g();
  g.Score = 98765;
  g.PointsShown = 300;  // the last item eaten: not what the line shows
  g.DXDraw1.SetFontColor(clRed);  // as the level-complete screen leaves it
  std::vector<Surface> frames;
  t.Backend.OnPresent = [&](const Surface& s) { frames.push_back(s); };

  VictoryScreen(g);

  auto castle = [](int ms) { return std::vector<std::string>{"present", "sleep " + std::to_string(ms)}; };
  auto line = [](int ms) { return std::vector<std::string>{"present", "present", "sleep " + std::to_string(ms)}; };
  EXPECT_EQ(t.Backend.Events,
            Join({{"present", "music end.mid"}, castle(3000), castle(500), castle(2000), castle(500), castle(1000),
                  castle(500), castle(500), castle(200), castle(200), Repeat(castle(50), 20), castle(7000),
                  line(4000), line(4000), Repeat(line(3000), 7), line(16000)}));
  EXPECT_EQ(g.Lives, 0);

  // The castle pictures in turn: 0 and 3 flickering, then 4, the destroyed castle.
  const int castleItems[] = {0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 3, 0, 4};
  ASSERT_EQ(frames.size(), 51u);
  for (int k = 0; k < 30; ++k) {
    Surface expected;
    expected.Blit(g.DXImageList2.Items[castleItems[k]], 1, 1);
    EXPECT_TRUE(SameArea(frames[1 + k], expected, 0, 0, 320, 172)) << "castle frame " << k;
  }

  const std::string lines[] = {"Du hast es geschafft!",
                               "Punkte: ",
                               "R E S P E K T !!",
                               "Mumpel ist entkommen und Schloss Geisterhof vernichtet",
                               "An deine Taten werden sich Menschen, ...",
                               "... solange es sie geben wird, erinnern!",
                               "Du bist ein H E L D",
                               "Deine Dienste werden auch in Zukunft benötigt.",
                               "Starte in ein neues Abenteuer!",
                               "www.veltrano.example"};
  const BitmapFont& font = CanvasFont(g.DXDraw1.Canvas.FontSize);
  for (int k = 0; k < 10; ++k) {
    Surface blank, text;
    font.Draw(text, 10, 180, lines[k], clRed);
    if (k == 1) font.Draw(text, 50, 180, "98765", clRed);  // the final score
    EXPECT_TRUE(SameArea(frames[31 + 2 * k], blank, 0, 172, 320, 200)) << "box before line " << k + 1;
    EXPECT_TRUE(SameArea(frames[32 + 2 * k], text, 0, 172, 320, 200)) << "line " << k + 1;
    // The destroyed castle stays above the strip.
    Surface fallen;
    fallen.Blit(g.DXImageList2.Items[4], 1, 1);
    EXPECT_TRUE(SameArea(frames[32 + 2 * k], fallen, 0, 0, 320, 172)) << "line " << k + 1;
  }
}

TEST(GameOverScreen, BlinkyPullsTheWordsInThenTheScoreStandsFourSeconds) {
  PlayGame t;
  Game& g = t.g();
  g.Score = 4560;
  g.DXDraw1.Surface.Fill(clWhite);  // the last frame of play
  const auto& pics = g.DXImageList1.Items;
  int frame = 0, wrong = 0;
  Surface last;
  t.Backend.OnPresent = [&](const Surface& s) {
    if (frame <= 450) {
      const int n = 350 - frame;
      Surface expected;
      expected.Blit(pics[70], n, 100);
      expected.Blit(pics[104], n > 135 ? n + 15 : 135, 90);
      if (!SameSurface(s, expected)) ++wrong;
    }
    last = s;
    ++frame;
  };

  GameOverScreen(g);

  EXPECT_EQ(t.Backend.Events,
            Join({{"music gameover.mid", "sleep 2000"}, Repeat({"present", "sleep 5"}, 451), {"present", "sleep 4000"}}));
  EXPECT_EQ(wrong, 0);
  // The score in red over the last frame: the words at rest, Blinky gone.
  Surface expected;
  expected.Blit(pics[104], 135, 90);
  const BitmapFont& font = CanvasFont(g.DXDraw1.Canvas.FontSize);
  font.Draw(expected, 180, 120, "4560", clRed);
  font.Draw(expected, 140, 120, "Punkte:", clRed);
  EXPECT_TRUE(SameSurface(last, expected));
}

}  // namespace
