// The four ghosts: the common step, the choice blocks, and each ghost's own rules.
#pragma once

struct Game;

enum class GhostId { Blinky, Inky, Pinky, Clyde };

void BlinkyStep(Game& g);
void InkyStep(Game& g);
void PinkyStep(Game& g);
void ClydeStep(Game& g);
// Draws one ghost in its present look where it stands, erasing nothing first.
void DrawGhostLook(Game& g, GhostId ghost);
