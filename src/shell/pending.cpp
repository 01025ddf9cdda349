// Placeholders while the routines are being written; each real routine overrides its weak one.
#include "front_end/front_end.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "play_screens/play_screens.h"
#include "shell/game.h"

// A weak definition gives way at link time to an ordinary one of the same name and parameter
// types, without a duplicate symbol error. The parameters count because they are part of a C++
// function's linked name: a routine written with a different list is another overload, and the
// empty one here stays in use with no message from the linker.
#define PENDING __attribute__((weak))
// An empty body returns at once and leaves the Game untouched, so the caller carries on as if the
// step were done.
PENDING void LoadLevels(Game&) {}
PENDING void DrawCell(Game&, int, int) {}
PENDING void RedrawMaze(Game&) {}
PENDING void StartLevel(Game&) {}
PENDING void ClearScreen(Game&) {}
PENDING void EraseHero(Game&) {}
PENDING void RedrawChangingCells(Game&) {}
PENDING void HeroStep(Game&) {}
PENDING void HeroChecks(Game&) {}
PENDING void FindFreeDirections(Game&) {}
PENDING void SetProbeOffsets(Game&) {}
PENDING void TakeTunnel(Game&) {}
PENDING void EatCell(Game&) {}
PENDING void CheckLevelCleared(Game&) {}
PENDING void NextLevel(Game&) {}
PENDING void AwardBonusLives(Game&) {}
PENDING void MeasureGhostDistances(Game&) {}
PENDING void CheckGhostContact(Game&) {}
PENDING void LoseLife(Game&) {}
PENDING void DeathAnimation(Game&) {}
PENDING void EatGhost(Game&, GhostId) {}
PENDING void DrawGhostsInPlace(Game&) {}
PENDING void DrawHero(Game&) {}
PENDING void BlinkyStep(Game&) {}
PENDING void InkyStep(Game&) {}
PENDING void PinkyStep(Game&) {}
PENDING void ClydeStep(Game&) {}
PENDING void DrawGhostLook(Game&, GhostId) {}
PENDING void DrawStatusLine(Game&) {}
PENDING void BonusItemDecision(Game&) {}
PENDING void SpawnBonusItem(Game&) {}
PENDING void DrawPointsText(Game&) {}
PENDING void DrawEatenMarker(Game&) {}
PENDING void LevelCompleteScreen(Game&) {}
PENDING void VictoryScreen(Game&) {}
PENDING void GameOverScreen(Game&) {}
// As a stub this neither waits nor polls for input.
PENDING void TitleMenu(Game&) {}
PENDING void BannerTurn(Game&) {}
PENDING void OpeningSequence(Game&) {}
PENDING void StorySequence(Game&) {}
PENDING void CreditsSequence(Game&) {}
PENDING void AlarmCutScene(Game&) {}
