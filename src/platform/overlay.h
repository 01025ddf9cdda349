// The port's signs over the picture: the pause sign and the volume bar.
// They are drawn on a copy of the game's surface, the one being presented,
// never on the surface itself, whose contents the game keeps between ticks.
#pragma once

#include <string_view>

#include "platform/surface.h"

// The colour of the signs' text: one the game's pictures do not use, so the
// smoke tests can find a sign on the screen.
constexpr Pixel SignColor = Rgb(255, 200, 0);

// "PAUSE" in a small box under the maze, between the score and the lives.
void DrawPauseSign(Surface& copy);
// A label and a bar filled to percent (0 to 100), low in the picture.
void DrawVolumeBar(Surface& copy, std::string_view label, int percent);
