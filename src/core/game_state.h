// Every variable of the game, with its start value when the program starts.
// Directions: 1 up, 2 down, 3 right, 4 left, 0 not yet set. Positions are
// those of a sprite, drawn with its top-left corner at (x - 10, y - 10).
// Times are counted in ticks of the game timer.
#pragma once

#include <array>

#include "core/maze_store.h"

struct GameState {
  // Game progress.
  int Level = 1;          // 1..16 in play; 17 after the last, up to 21 in the victory's tick
  int Lives = 4;          // the life in play included; 0 ends the game at the next tick
  int Score = 0;
  int LevelsCleared = 0;  // selects the frightened duration
  int GameWon = 0;        // the final victory was shown; status line and level screen rest
  int LevelEndCount = 0;  // level-complete screens since the program started
  int QuitRequested = 0;  // the menu's quit entry was chosen
  int Started = 0;        // the first tick's set-up has run

  // The hero.
  int HeroX = 160, HeroY = 100;
  int WantedDir = 0;      // asked for by the arrow keys; kept while none is held
  int HeroDir = 0;        // direction of his last move
  int HeroFrame = 1;      // chewing animation counter, 0..3
  int ProbeDX = 0, ProbeDY = 0;  // his probe point; the ghosts' tunnel test uses it too
  int StepCount = 0;      // hero steps since the game began; nothing reads it

  // What one hero step works out before it moves him.
  int LeftFree = 0, RightFree = 0, UpFree = 0, DownFree = 0;
  int Turned = 0;
  int HeroCaught = 0;
  int TunnelFlag = 0;
  int NoPelletsLeft = 0;

  // The ghosts. Blinky and Inky remember a wanted direction; Blinky rests
  // one step in twenty and Inky bursts while frightened, by their counters.
  int BlinkyX = 160, BlinkyY = 80, BlinkyDir = 0, BlinkyWantedDir = 0, BlinkyScared = 0, BlinkyMayMove = 0;
  int InkyX = 160, InkyY = 80, InkyDir = 0, InkyWantedDir = 0, InkyScared = 0, InkyMayMove = 0;
  int PinkyX = 160, PinkyY = 80, PinkyDir = 0, PinkyScared = 0, PinkyMayMove = 0;
  int ClydeX = 160, ClydeY = 80, ClydeDir = 0, ClydeScared = 0, ClydeMayMove = 0;
  int BlinkyDistX = 0, BlinkyDistY = 0, InkyDistX = 0, InkyDistY = 0;
  int PinkyDistX = 0, PinkyDistY = 0, ClydeDistX = 0, ClydeDistY = 0;
  int BlinkyPauseCounter = 0;
  int InkyBurstCounter = 0;
  int GhostEatCount = 0;  // ghosts eaten since the last power pellet, modulo 4
  int RandomPick = 0, PickTries = 0;

  // Timing, speed and pop-ups.
  int SpeedMode = 0;      // game steps per tick: 0 -> 1, 1 -> 2, 2 -> 4
  int TickParity = 0;     // frightened ghosts move only in ticks where it is 1
  int FruitClock = 1;     // bonus-item decisions when it reaches 700
  int FruitsShown = 0;    // bonus-item attempts in this level
  int PointsShown = 0, PointsShowTime = 0;
  int EatenPoints = 0, EatenMarkX = 0, EatenMarkY = 0, EatenShowTime = 0;
  int QuickRedraw = 0;    // the next full maze drawing presents once
  int VSyncToggles = 0, CheatArmed = 0;
  std::array<int, 7> BonusLifeArmed = {1, 1, 1, 1, 1, 1, 1};

  // The title menu.
  int MenuChoice = 1, MenuConfirmed = 0, BannerFrame = 1;

  MazeStore Maze;
};
