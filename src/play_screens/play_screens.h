// The screens of play: status line, bonus items, pop-ups, level complete,
// victory and game over.
#pragma once

struct Game;

void DrawStatusLine(Game& g);
void BonusItemDecision(Game& g);
void SpawnBonusItem(Game& g);
void DrawPointsText(Game& g);
void DrawEatenMarker(Game& g);
void LevelCompleteScreen(Game& g);
void VictoryScreen(Game& g);
void GameOverScreen(Game& g);
