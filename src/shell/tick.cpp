// The game timer's tick. The first tick sets the game up (opening, menu,
// level 1); every tick then runs the tick of play.
#include "core/directions.h"
#include "core/game.h"
#include "front_end/front_end.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "play_screens/play_screens.h"
#include "shell/shell.h"

namespace {

// What every new game starts from, the first included: the hero at his
// start facing his first frame, no ghost frightened, no item tried yet.
void SetUpGame(Game& g) {
  g.HeroFrame = 1;
  g.FruitsShown = 0;
  g.StepCount = 0;
  g.ClydeScared = g.InkyScared = g.BlinkyScared = g.PinkyScared = 0;
  g.HeroY = 100;
  g.HeroX = 160;
}

void FirstTickSetUp(Game& g) {
  g.ShowCursor(false);
  g.QuickRedraw = 0;
  LoadLevels(g);
  OpeningSequence(g);
  TitleMenu(g);
  g.HeroDir = Left;
  g.WantedDir = Left;
  // Seeded once, after the opening and the menu, and never again.
  g.Generator.Seed(g.SeedFixed ? g.FixedSeed : g.Platform.ClockMs());
  g.Level = 1;
  g.TickParity = 0;
  if (g.QuitRequested == 0) StartLevel(g);
  g.Started = 1;
  // The first game keeps the ghosts where the program start put them.
  SetUpGame(g);
}

// Esc, the speed keys, the vertical-blank switch and the extra-life key, as
// the last poll of the previous tick left them. Held keys act in every tick.
void GlobalKeys(Game& g) {
  const DXInput& keys = g.DXInput1;
  if (keys.IsSet(KeyEscape)) g.Lives = 0;
  if (keys.IsSet(KeyF1)) g.SpeedMode = 0;
  if (keys.IsSet(KeyF2)) g.SpeedMode = 1;
  if (keys.IsSet(KeyF3)) g.SpeedMode = 2;
  if (keys.IsSet(KeyF5)) {
    // F5 held flips the wait in every tick it is seen.
    g.DXDraw1.SetWaitForVBlank(g.VSyncToggles == 0);
    g.VSyncToggles = (g.VSyncToggles + 1) % 2;
  }
  g.CheatArmed = keys.IsSet(KeyF11) ? 1 : 0;
  if (keys.IsSet(KeyF9)) {
    if (g.CheatArmed == 1) g.Lives += 1;
    DrawStatusLine(g);
    g.CheatArmed = 0;
  }
}

// A frightened ghost moves only in ticks of odd parity, in all game steps of
// such a tick; a ghost that is not frightened moves in every step.
void SetMayMove(Game& g) {
  struct Ghost {
    int& Scared;
    int& MayMove;
  };
  Ghost ghosts[] = {{g.BlinkyScared, g.BlinkyMayMove},
                    {g.InkyScared, g.InkyMayMove},
                    {g.PinkyScared, g.PinkyMayMove},
                    {g.ClydeScared, g.ClydeMayMove}};
  for (Ghost& gh : ghosts) {
    if (gh.Scared > 0 && g.TickParity == 1) gh.MayMove = 1;
    if (g.TickParity == 0) gh.MayMove = 0;
    if (gh.Scared == 0) gh.MayMove = 1;
  }
}

constexpr int StepsPerTick[] = {1, 2, 4};  // by SpeedMode

}  // namespace

void Timer1Timer(Game& g) {
  if (g.Started == 0) FirstTickSetUp(g);
  GameTick(g);
}

void GameTick(Game& g) {
  GlobalKeys(g);
  if (g.Lives == 0) GameReset(g);

  for (int* scared : {&g.ClydeScared, &g.InkyScared, &g.BlinkyScared, &g.PinkyScared})
    if (*scared > 0) *scared -= 1;

  RedrawChangingCells(g);
  SetMayMove(g);

  for (int step = 0; step < StepsPerTick[g.SpeedMode]; ++step) {
    HeroStep(g);
    InkyStep(g);
    ClydeStep(g);
    BlinkyStep(g);
    PinkyStep(g);
  }

  g.FruitClock += 1;
  if (g.EatenShowTime > 0) g.EatenShowTime -= 1;
  if (g.FruitClock == 700) {
    BonusItemDecision(g);
    g.FruitClock = 1;
  }
  if (g.PointsShowTime > 0) DrawPointsText(g);
  if (g.EatenShowTime > 0) DrawEatenMarker(g);
  g.TickParity = 1 - g.TickParity;
  g.DXDraw1.Present();
  if (g.PointsShowTime > 0) {
    // The points text stands on the surface only from its drawing to this
    // erase, so it is seen in every presented frame while it lasts. The
    // black box also takes the wall pixels under it until the next full
    // maze drawing.
    g.PointsShowTime -= 1;
    g.DXDraw1.SetBrushStyle(BrushStyle::Solid);
    g.DXDraw1.SetBrushColor(clBlack);
    g.DXDraw1.FillRect(145, 90, 175, 101);
    g.DXDraw1.ReleaseCanvas();
  }
}

void GameReset(Game& g) {
  g.GameWon = 0;
  LoadLevels(g);
  g.EatenShowTime = 0;
  g.Level = 1;
  g.Lives = 4;
  GameOverScreen(g);
  g.HeroDir = Left;
  g.BlinkyDir = Up;
  g.InkyDir = Up;
  g.WantedDir = Left;
  SetUpGame(g);
  g.BlinkyX = g.InkyX = g.PinkyX = g.ClydeX = 160;
  g.BlinkyY = g.InkyY = g.PinkyY = g.ClydeY = 80;
  g.Score = 0;
  g.LevelsCleared = 0;
  ClearScreen(g);
  TitleMenu(g);
  if (g.QuitRequested == 0) {
    // A new game shows level 1 at once; the music of the game-over screen
    // or the menu plays on.
    ClearScreen(g);
    RedrawMaze(g);
  }
  g.DXDraw1.Present();
}
