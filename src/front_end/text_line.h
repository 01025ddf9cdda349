// The text line under the pictures of the story and the cut-scene: the strip
// (0, 172)-(320, 200), each line written with its origin at (10, 180), its
// colour telling who speaks.
#pragma once

#include <string_view>

#include "platform/surface.h"

struct Game;

// One line of a scene: whether the strip is cleared first, who speaks, where
// in the catalogue what is said stands, and how long it stands (milliseconds).
struct SceneLine {
  bool BoxFirst;
  Pixel Colour;
  std::string_view Key;
  int WaitMs;
};

// The box step: brush solid black, the strip filled, presented. The brush
// stays solid black, so later lines stand on an opaque black ground.
void ClearTextLine(Game& g);
// Writes the line at (10, 180) in its colour and presents it.
void ShowTextLine(Game& g, Pixel colour, std::string_view text);
