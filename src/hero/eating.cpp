// Eating and scoring: the hero eats what lies under his probe point, a
// level ends when no pellet is left in the play field, and high scores earn
// extra lives.
#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

#include "core/game.h"
#include "front_end/front_end.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "play_screens/play_screens.h"

namespace {

// How long a power pellet frightens the ghosts, in ticks at speed 0, by the
// levels cleared in this game; ten and more share the last entry.
constexpr int FrightenedTicks[] = {550, 500, 460, 430, 400, 370, 330, 300, 270, 200, 100};
constexpr int FrightenedTicksLast = static_cast<int>(std::size(FrightenedTicks)) - 1;

// A faster speed runs more game steps per tick, so the countdown, which
// runs in ticks, is divided by this (and rounded to the nearest tick), by SpeedMode.
constexpr int FrightenedDivisor[] = {1, 2, 3};

struct BonusItem {
  int Code;
  int Points;
  int Wave;        // its sound in the wave list
  int ExtraLives;  // lives it gives besides its points
};
constexpr BonusItem BonusItems[] = {
    {201, 100, 2, 0},   // cherry, with the fruit sound
    {202, 300, 2, 0},   // strawberry
    {203, 500, 2, 0},   // apple
    {204, 2000, 2, 0},  // hamburger
    {205, 1000, 1, 1},  // extra life, with the extra-life jingle
};

struct BonusLife {
  int Threshold;  // points; the score must be greater
  int Lives;
};
constexpr BonusLife BonusLives[] = {
    {10000, 1}, {20000, 1}, {30000, 1}, {40000, 1}, {50000, 1}, {75000, 2}, {100000, 3},
};
static_assert(std::size(BonusLives) == std::tuple_size_v<decltype(GameState::BonusLifeArmed)>);

constexpr int PelletCode = 2, PowerPelletCode = 1;
constexpr int PelletPoints = 10, PowerPelletPoints = 50;
constexpr int PelletWave = 0, ExtraLifeWave = 1;
constexpr int PointsShowTicks = 50;

// The cell under the hero's probe point, in the current level.
int ProbeRow(const Game& g) { return CellOf(g.HeroY + g.ProbeDY); }
int ProbeCol(const Game& g) { return CellOf(g.HeroX + g.ProbeDX); }

void FrightenGhosts(Game& g) {
  const int cleared = std::clamp(g.LevelsCleared, 0, FrightenedTicksLast);
  const int divisor = FrightenedDivisor[g.SpeedMode];
  // Rounded to the nearest whole tick: 550 / 3 gives 183, 500 / 3 gives 167.
  const int ticks = (2 * FrightenedTicks[cleared] + divisor) / (2 * divisor);
  // Every ghost is frightened anew, also one already frightened or eaten.
  for (int* scared : {&g.ClydeScared, &g.BlinkyScared, &g.InkyScared, &g.PinkyScared}) *scared = ticks;
}

void GhostPass(Game& g) {
  ClydeStep(g);
  BlinkyStep(g);
  InkyStep(g);
  PinkyStep(g);
}

}  // namespace

void EatCell(Game& g) {
  const int row = ProbeRow(g), col = ProbeCol(g);
  const int code = g.Maze.Read(row, col, g.Level);

  if (code == PelletCode) {
    g.Maze.Write(row, col, g.Level, 0);
    g.Score += PelletPoints;
    g.DXWaveList1.PlayWave(PelletWave);
    DrawStatusLine(g);
    return;
  }

  if (code == PowerPelletCode) {
    g.Maze.Write(row, col, g.Level, 0);
    g.Score += PowerPelletPoints;
    g.GhostEatCount = 0;  // the next ghost eaten is worth 200 again
    FrightenGhosts(g);
    DrawStatusLine(g);
    return;
  }

  for (const BonusItem& item : BonusItems) {
    if (code != item.Code) continue;
    g.Maze.Write(row, col, g.Level, 0);
    g.Score += item.Points;
    g.Lives += item.ExtraLives;
    // While the item's sound starts, the ghosts get two steps out of turn:
    // they see the hero where he stood before his move in this step.
    GhostPass(g);
    g.DXWaveList1.PlayWave(item.Wave);
    GhostPass(g);
    g.PointsShown = item.Points;
    g.PointsShowTime = PointsShowTicks;
    DrawStatusLine(g);
    return;
  }
}

void CheckLevelCleared(Game& g) {
  g.NoPelletsLeft = 1;
  // Only columns 1 to 30 of rows 1 to 18 are looked at: a pellet in row 19
  // or 20 or in column 31 or 32 does not hold the level open. Power pellets
  // and bonus items never do.
  for (int col = 1; col <= 30; ++col)
    for (int row = 1; row <= 18; ++row)
      if (g.Maze.Read(row, col, g.Level) == PelletCode) g.NoPelletsLeft = 0;
  if (g.NoPelletsLeft == 1) NextLevel(g);
}

void NextLevel(Game& g) {
  // Shown while Level still names the level just completed; after the last
  // one it ends in the victory.
  LevelCompleteScreen(g);
  g.Level += 1;
  g.EatenShowTime = 0;
  if (g.Level == 5) AlarmCutScene(g);  // the ghosts find the castle empty
  g.LevelsCleared += 1;
  // Every level gets its pellets and items back from the files.
  LoadLevels(g);
  g.ClydeScared = g.BlinkyScared = g.InkyScared = g.PinkyScared = 0;
  g.FruitsShown = 0;
  ClearScreen(g);
  StartLevel(g);
  SendHeroAndGhostsHome(g);
}

void AwardBonusLives(Game& g) {
  // Each threshold gives its lives once per program run: a new game does not
  // arm them again.
  for (std::size_t i = 0; i < std::size(BonusLives); ++i) {
    if (g.Score > BonusLives[i].Threshold && g.BonusLifeArmed[i] == 1) {
      g.Lives += BonusLives[i].Lives;
      g.DXWaveList1.PlayWave(ExtraLifeWave);
      DrawStatusLine(g);
      g.BonusLifeArmed[i] = 0;
    }
  }
}
