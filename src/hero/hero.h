// The hero: steering and moving, tunnels, eating and scoring, the level
// change, bonus lives, ghost contact and losing a life, and his sprite.
#pragma once

struct Game;
enum class GhostId;

// movement.cpp
void HeroStep(Game& g);
void HeroChecks(Game& g);
void FindFreeDirections(Game& g);
void SetProbeOffsets(Game& g);
void TakeTunnel(Game& g);

// eating.cpp
void EatCell(Game& g);
void CheckLevelCleared(Game& g);
void NextLevel(Game& g);
void AwardBonusLives(Game& g);

// contact.cpp
void MeasureGhostDistances(Game& g);
void CheckGhostContact(Game& g);
void LoseLife(Game& g);
void DeathAnimation(Game& g);
void EatGhost(Game& g, GhostId ghost);
void DrawGhostsInPlace(Game& g);
// The hero to his start facing left, the four ghosts into their house.
void SendHeroAndGhostsHome(Game& g);

// sprite.cpp
void DrawHero(Game& g);
