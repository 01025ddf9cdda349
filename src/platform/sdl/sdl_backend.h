// The SDL2 backend: the window, the keyboard, waves through SDL2_mixer,
// MIDI music through FluidSynth, and the pacing of the game timer. Its
// devices have a file and a header each (sdl_video, sdl_keys, sdl_pad,
// sdl_audio, sdl_music, sdl_scale, sdl_screenshot); sdl_port.h ties them
// together.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SdlOptions {
  bool Window = false;    // a window instead of the full screen
  int Scale = 0;          // the window's size as a multiple of 320 x 240 (0: as large as fits)
  bool Aspect = true;     // show the pixels 1.2 times as tall as wide, as a 320 x 200 screen did
  double TickMs = 15.625; // the game timer's period
  bool LoopMusic = false; // each piece starts again when it ends (the game plays it once)
  std::string SoundFont;  // --soundfont FILE: the General MIDI SoundFont the music must use
  bool VSync = false;     // wait for the vertical blank from the start (F5 switches it)
  int MusicVolume = 100, EffectsVolume = 100;  // percent
  std::vector<KeyBinding> ExtraKeys;  // more keys for the input states, beside the key map's
  // Told when the player changes one of these in the game (Alt+Enter, the
  // volume keys), with all of them as they are now.
  std::function<void(const SdlOptions& now)> Changed;
};

// Opens the window and the sound device. Throws std::runtime_error with a
// clear message when no display can be opened; goes on silent, with one
// warning, when there is no sound device or no SoundFont.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);
