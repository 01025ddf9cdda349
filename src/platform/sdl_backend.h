// The SDL2 backend: the window, the keyboard, waves through SDL2_mixer,
// MIDI music through FluidSynth, and the pacing of the game timer.
#pragma once

#include <memory>

#include "platform/backend.h"

struct SdlOptions {
  bool Window = false;    // a window instead of the full screen
  int Scale = 0;          // the window's size as a multiple of 320 x 240 (0: as large as fits)
  bool Aspect = true;     // show the pixels 1.2 times as tall as wide, as a 320 x 200 screen did
  double TickMs = 15.625; // the game timer's period
};

// Opens the window and the sound device. Throws std::runtime_error with a
// clear message when no display can be opened; goes on silent, with one
// warning, when there is no sound device or no SoundFont.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);
