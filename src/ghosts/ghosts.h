// The four ghosts: the common step, the choice blocks, and each ghost's own rules.
#pragma once

#include <array>

struct Game;

enum class GhostId { Blinky, Inky, Pinky, Clyde };

// Closer than this to the hero on both axes, Pinky turns toward him on every
// cell centre, wall or not, and so may stand waiting for him to move.
constexpr int PinkyPounceDistance = 40;

void BlinkyStep(Game& g);
void InkyStep(Game& g);
void PinkyStep(Game& g);
void ClydeStep(Game& g);
// Draws one ghost in its present look where it stands, erasing nothing first.
void DrawGhostLook(Game& g, GhostId ghost);

// What the four steps share (step.cpp, choices.cpp, looks.cpp).

// A ghost's normal look: image of DXImageList1 by direction code (1 up,
// 2 down, 3 right, 4 left); direction 0 has no picture.
struct GhostPictures {
  std::array<int, 5> ByDir;
  int Down() const { return ByDir[2]; }
};

// One ghost's own variables in the game state, so that the four ghosts share
// one step. Pinky and Clyde have no wanted direction, Clyde no distance pair.
struct GhostRef {
  int& X;
  int& Y;
  int& Dir;
  int* WantedDir;
  int& Scared;
  int& MayMove;
  int* DistX;
  int* DistY;
  const GhostPictures& Pictures;
};

GhostRef GhostOf(Game& g, GhostId ghost);

// What one ghost step works out about the maze where the ghost stands.
struct GhostStepFlags {
  bool AlignedX = false, AlignedY = false;
  bool OpenUp = false, OpenDown = false, OpenLeft = false, OpenRight = false;
  bool MovedOrTurned = false;  // moved in its direction or made a RandomTurn

  bool OnCellCentre() const { return AlignedX && AlignedY; }
  bool Open(int dir) const;
};

// Clears the flags, erases the ghost and reads the maze around it.
GhostStepFlags OpenGhostStep(Game& g, const GhostRef& gh);
// DistX, DistY := how far the hero is along each axis.
void MeasureHeroDistance(Game& g, const GhostRef& gh);
void DirectChase(Game& g, const GhostRef& gh, int& dir);
void HouseExit(Game& g, const GhostRef& gh, int& dir);
void RandomTurn(Game& g, const GhostRef& gh, GhostStepFlags& f, int& dir);
void ApplyWantedDir(const GhostRef& gh, const GhostStepFlags& f);
void MoveGhost(const GhostRef& gh, GhostStepFlags& f);
void Unstick(const GhostRef& gh, const GhostStepFlags& f);
void GhostTunnel(Game& g, const GhostRef& gh);
