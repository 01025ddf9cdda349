// The SDL2 backend: the window, the keyboard, waves through SDL2_mixer,
// MIDI music through FluidSynth, under the port's session, which keeps the
// game timer and the port's rules. Its parts have a file and a header each
// (sdl_video, sdl_keys, sdl_pad, sdl_audio, sdl_music, sdl_scale,
// sdl_screenshot); sdl_device.h ties them together.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/settings_record.h"

// The player's settings (the file's, with the command line's over them)
// and what the run adds to them.
struct SdlOptions : Settings {
  double TickMs = 15.625;        // the game timer's period
  std::string NamedSoundFont;    // --soundfont FILE: the General MIDI SoundFont the music must use
  std::vector<KeyBinding> ExtraKeys;  // the settings' MoreKeys, as bindings beside the key map's
  // Told when the player changes a setting in the game (Alt+Enter, the
  // volume keys, M, F5, dragging the window), with all of them as they are now.
  std::function<void(const Settings& now)> Changed;
};

// Opens the window and the sound device. Throws std::runtime_error with a
// clear message when no display can be opened; goes on silent, with one
// warning, when there is no sound device or no SoundFont.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);
