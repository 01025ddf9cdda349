// The front end: title menu, opening, story, credits and the cut-scene after level 4.
#pragma once

struct Game;

void TitleMenu(Game& g);
void BannerTurn(Game& g);
void OpeningSequence(Game& g);
void StorySequence(Game& g);
void CreditsSequence(Game& g);
void AlarmCutScene(Game& g);
