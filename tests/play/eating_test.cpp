// Eating, the level's end and the bonus lives.
#include <algorithm>
#include <ostream>

#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "game_fixture.h"
#include "play/play_fixture.h"
#include "shell/shell.h"

namespace {

// The hero half-way into the bonus cell going right: his own cell is
// (10, 15), his probe point (164, 104) lies in (10, 16).
void HeroEnteringBonusCell(Game& g) {
  g.HeroX = 155;
  g.HeroY = 100;
  g.HeroDir = 3;
  g.ProbeDX = 9;
  g.ProbeDY = 4;
}

struct EatCase {
  int Code;
  int Points;
  const char* Sound;  // nullptr: silent
  int ExtraLives;
  int PointsShown;  // the points text, 0 when none starts
};

std::ostream& operator<<(std::ostream& os, const EatCase& c) { return os << "code " << c.Code; }

class EatCellTest : public ::testing::TestWithParam<EatCase> {};

TEST_P(EatCellTest, EatsWhatLiesUnderTheProbePoint) {
  const EatCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  HeroEnteringBonusCell(g);
  g.Score = 1230;
  t.SetCell(10, 15, 2);  // under the hero himself, but not under his probe
  t.SetCell(10, 16, c.Code);

  EatCell(g);

  EXPECT_EQ(t.Cell(10, 16), 0);
  EXPECT_EQ(t.Cell(10, 15), 2);
  EXPECT_EQ(g.Score, 1230 + c.Points);
  EXPECT_EQ(g.Lives, 4 + c.ExtraLives);
  std::vector<std::string> sounds;
  if (c.Sound) sounds.push_back(c.Sound);
  EXPECT_EQ(t.Backend.Sounds, sounds);
  EXPECT_EQ(g.PointsShown, c.PointsShown);
  EXPECT_EQ(g.PointsShowTime, c.PointsShown ? 50 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EatCellTest,
                         ::testing::Values(EatCase{2, 10, "wave 0", 0, 0}, EatCase{1, 50, nullptr, 0, 0},
                                           EatCase{201, 100, "wave 2", 0, 100}, EatCase{202, 300, "wave 2", 0, 300},
                                           EatCase{203, 500, "wave 2", 0, 500}, EatCase{204, 2000, "wave 2", 0, 2000},
                                           EatCase{205, 1000, "wave 1", 1, 1000}));

TEST(EatCell, AnItemGivesTheGhostsTwoStepsOutOfTurn) {
  for (int code : {2, 1, 203}) {
    PlayGame t;
    Game& g = t.g();
    HeroEnteringBonusCell(g);
    t.SetCell(10, 16, code);
    // Clyde between two cell centres of an open row, going right.
    g.ClydeX = 53, g.ClydeY = 30, g.ClydeDir = 3, g.ClydeMayMove = 1;

    EatCell(g);

    EXPECT_EQ(g.ClydeX, code == 203 ? 55 : 53) << "code " << code;
    EXPECT_EQ(g.ClydeY, 30) << "code " << code;
  }
}

TEST(EatCell, ExtraLifeItemAt9500AlsoPassesTheFirstThreshold) {
  PlayGame t;
  Game& g = t.g();
  HeroEnteringBonusCell(g);
  g.Score = 9500;
  t.SetCell(10, 16, 205);

  EatCell(g);
  AwardBonusLives(g);

  EXPECT_EQ(g.Score, 10500);
  EXPECT_EQ(g.Lives, 6);
  EXPECT_EQ(t.CountSound("wave 1"), 2);
}

TEST(EatCell, SecondItemReplacesThePointsTextAndStartsItsTimeAgain) {
  PlayGame t;
  Game& g = t.g();
  HeroEnteringBonusCell(g);
  t.SetCell(10, 16, 201);
  EatCell(g);
  ASSERT_EQ(g.PointsShown, 100);
  g.PointsShowTime = 17;  // the first text still shows

  t.SetCell(10, 16, 204);
  EatCell(g);

  EXPECT_EQ(g.PointsShown, 2000);
  EXPECT_EQ(g.PointsShowTime, 50);
}

struct FrightCase {
  int LevelsCleared;
  int SpeedMode;
  int Ticks;
};

std::ostream& operator<<(std::ostream& os, const FrightCase& c) {
  return os << "levels cleared " << c.LevelsCleared << ", speed " << c.SpeedMode;
}

class FrightenedTicksTest : public ::testing::TestWithParam<FrightCase> {};

TEST_P(FrightenedTicksTest, PowerPelletFrightensAllFourForTheLevelsTime) {
  const FrightCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  HeroEnteringBonusCell(g);
  g.LevelsCleared = c.LevelsCleared;
  g.SpeedMode = c.SpeedMode;
  g.BlinkyScared = 7;  // already frightened: frightened anew
  g.GhostEatCount = 2;
  t.SetCell(10, 16, 1);

  EatCell(g);

  EXPECT_EQ(g.ClydeScared, c.Ticks);
  EXPECT_EQ(g.BlinkyScared, c.Ticks);
  EXPECT_EQ(g.InkyScared, c.Ticks);
  EXPECT_EQ(g.PinkyScared, c.Ticks);
  EXPECT_EQ(g.GhostEatCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FrightenedTicksTest,
                         ::testing::Values(FrightCase{0, 0, 550}, FrightCase{0, 1, 275}, FrightCase{0, 2, 183},
                                           FrightCase{1, 2, 167}, FrightCase{2, 0, 460}, FrightCase{3, 0, 430},
                                           FrightCase{4, 0, 400}, FrightCase{5, 0, 370}, FrightCase{6, 0, 330},
                                           FrightCase{7, 0, 300}, FrightCase{5, 2, 123}, FrightCase{8, 1, 135},
                                           FrightCase{9, 2, 67}, FrightCase{10, 0, 100}, FrightCase{10, 2, 33},
                                           FrightCase{15, 1, 50}));

TEST(EatCell, SecondPowerPelletStartsTheGhostPointsAgainAt200) {
  PlayGame t;
  Game& g = t.g();
  HeroEnteringBonusCell(g);
  t.SetCell(10, 16, 1);
  EatCell(g);
  EatGhost(g, GhostId::Clyde);
  EatGhost(g, GhostId::Inky);
  ASSERT_EQ(g.EatenPoints, 400);
  g.InkyScared = g.PinkyScared = 300;  // time has passed

  t.SetCell(10, 16, 1);
  EatCell(g);
  EXPECT_EQ(g.ClydeScared, 550);
  EXPECT_EQ(g.InkyScared, 550);
  EXPECT_EQ(g.PinkyScared, 550);
  const int before = g.Score;
  EatGhost(g, GhostId::Pinky);
  EXPECT_EQ(g.EatenPoints, 200);
  EXPECT_EQ(g.Score, before + 200);
}

struct ClearCase {
  int Row, Col, Code;
  bool Cleared;
};

std::ostream& operator<<(std::ostream& os, const ClearCase& c) {
  return os << "code " << c.Code << " in row " << c.Row << ", column " << c.Col;
}

class LevelClearedTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(LevelClearedTest, OnlyPelletsOfColumns1To30AndRows1To18HoldTheLevelOpen) {
  const ClearCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  t.SetCell(c.Row, c.Col, c.Code);

  CheckLevelCleared(g);

  EXPECT_EQ(g.NoPelletsLeft, c.Cleared ? 1 : 0);
  EXPECT_EQ(g.Level, c.Cleared ? 2 : 1);
  EXPECT_EQ(g.LevelEndCount, c.Cleared ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelClearedTest,
                         ::testing::Values(ClearCase{19, 5, 2, true}, ClearCase{20, 5, 2, true},
                                           ClearCase{5, 31, 2, true}, ClearCase{5, 32, 2, true},
                                           ClearCase{18, 30, 2, false}, ClearCase{1, 1, 2, false},
                                           ClearCase{3, 3, 1, true}, ClearCase{10, 16, 203, true}));

TEST(NextLevel, PutsEveryoneHomeCalmAndClearsTheLevelsCounters) {
  PlayGame t;
  Game& g = t.g();
  g.Level = 3;
  g.LevelsCleared = 2;
  g.Score = 4321;
  g.HeroX = 40, g.HeroY = 170, g.HeroDir = 2, g.WantedDir = 1;
  g.ClydeX = 10, g.BlinkyX = 20, g.InkyX = 30, g.PinkyX = 50;
  g.ClydeY = 60, g.BlinkyY = 70, g.InkyY = 90, g.PinkyY = 110;
  g.ClydeScared = g.BlinkyScared = g.InkyScared = g.PinkyScared = 99;
  g.FruitsShown = 2;
  g.EatenShowTime = 120;
  g.PointsShowTime = 30;
  g.GhostEatCount = 3;
  // Marks in the level just played, the next and a later one.
  for (int level : {3, 4, 9}) g.Maze.Write(5, 5, level, 777);

  NextLevel(g);

  EXPECT_EQ(g.Level, 4);
  EXPECT_EQ(g.LevelsCleared, 3);
  EXPECT_EQ((std::vector<int>{g.HeroX, g.HeroY, g.HeroDir, g.WantedDir}), (std::vector<int>{160, 100, 4, 4}));
  for (int x : {g.ClydeX, g.BlinkyX, g.InkyX, g.PinkyX}) EXPECT_EQ(x, 160);
  for (int y : {g.ClydeY, g.BlinkyY, g.InkyY, g.PinkyY}) EXPECT_EQ(y, 80);
  for (int s : {g.ClydeScared, g.BlinkyScared, g.InkyScared, g.PinkyScared}) EXPECT_EQ(s, 0);
  EXPECT_EQ(g.FruitsShown, 0);
  EXPECT_EQ(g.EatenShowTime, 0);
  // Left as they were.
  EXPECT_EQ(g.Score, 4321);
  EXPECT_EQ(g.Lives, 4);  // the first level-complete screen of the run gives none
  EXPECT_EQ(g.PointsShowTime, 30);
  EXPECT_EQ(g.GhostEatCount, 3);
  // Every level is read anew from its file.
  PlayGame files;
  LoadLevels(files.g());
  for (int level : {3, 4, 9})
    for (int r = 1; r <= 20; ++r)
      for (int k = 1; k <= 32; ++k)
        ASSERT_EQ(g.Maze.Read(r, k, level), files.g().Maze.Read(r, k, level)) << level << ": " << r << "," << k;
  // The level-complete screen came first.
  ASSERT_GE(t.Backend.Events.size(), 2u);
  EXPECT_EQ(t.Backend.Events[0], "stop music");
  EXPECT_EQ(t.Backend.Events[1], "wave 6");
}

TEST(NextLevel, CutSceneFollowsTheLevelCompleteScreenOnlyAfterTheFourthLevel) {
  for (int level : {3, 4, 5}) {
    PlayGame t;
    Game& g = t.g();
    g.Level = level;

    NextLevel(g);

    const auto& ev = t.Backend.Events;
    const auto screenEnd = std::find(ev.begin(), ev.end(), "sleep 2000");
    const auto escape = std::find(ev.begin(), ev.end(), "wave 7");
    EXPECT_EQ(Count(ev, "wave 7"), level == 4 ? 1 : 0) << "level " << level;
    if (level == 4) {
      EXPECT_LT(screenEnd, escape);
    }
  }
}

struct BonusLifeCase {
  int Score;
  int Lives;  // gained
  int Waves;  // thresholds passed, one jingle each
};

std::ostream& operator<<(std::ostream& os, const BonusLifeCase& c) { return os << "score " << c.Score; }

class BonusLivesTest : public ::testing::TestWithParam<BonusLifeCase> {};

TEST_P(BonusLivesTest, ScoreMustBeGreaterThanTheThreshold) {
  const BonusLifeCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  g.Score = c.Score;

  AwardBonusLives(g);
  EXPECT_EQ(g.Lives, 4 + c.Lives);
  EXPECT_EQ(t.CountSound("wave 1"), c.Waves);

  AwardBonusLives(g);  // each threshold gives once
  EXPECT_EQ(g.Lives, 4 + c.Lives);
}

INSTANTIATE_TEST_SUITE_P(Table, BonusLivesTest,
                         ::testing::Values(BonusLifeCase{10000, 0, 0}, BonusLifeCase{10001, 1, 1},
                                           BonusLifeCase{20001, 2, 2}, BonusLifeCase{50001, 5, 5},
                                           BonusLifeCase{75000, 5, 5}, BonusLifeCase{75001, 7, 6},
                                           BonusLifeCase{100001, 10, 7}));

// Enter in the title menu after the game-over screen: the game's own reset
// starts a new game.
void NewGame(PlayGame& t) {
  t.Backend.SetKeyScript({{1, Keys({KeyEnter})}});
  GameReset(t.g());
  ASSERT_EQ(t.g().Level, 1);
}

TEST(AwardBonusLives, NewGameOfTheSameRunGivesNoSecondLifeFor10000) {
  PlayGame t;
  Game& g = t.g();
  g.Score = 10010;
  AwardBonusLives(g);
  ASSERT_EQ(g.Lives, 5);

  NewGame(t);
  ASSERT_EQ(g.Lives, 4);
  ASSERT_EQ(g.Score, 0);
  g.Score = 10010;
  AwardBonusLives(g);
  EXPECT_EQ(g.Lives, 4);
  g.Score = 20010;
  AwardBonusLives(g);
  EXPECT_EQ(g.Lives, 5);
}

// A new game starts with its levels cleared at none again (the ghosts are
// frightened for the first level's time), while the score thresholds passed
// in the run stay spent.
TEST(GameReset, NewGameClearsTheLevelsCountButKeepsSpentBonusLives) {
  PlayGame t;
  Game& g = t.g();
  g.LevelsCleared = 6;
  g.Score = 20010;
  AwardBonusLives(g);
  ASSERT_EQ(g.BonusLifeArmed[0], 0);

  NewGame(t);

  EXPECT_EQ(g.LevelsCleared, 0);
  EXPECT_EQ(g.BonusLifeArmed[0], 0);
  EXPECT_EQ(g.BonusLifeArmed[1], 0);
  EXPECT_EQ(g.BonusLifeArmed[2], 1);
  HeroEnteringBonusCell(g);
  t.SetCell(10, 16, 1);
  EatCell(g);
  EXPECT_EQ(g.ClydeScared, 550);
}

}  // namespace
