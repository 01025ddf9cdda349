// The player's settings as the port uses them: the window, the sound, more
// keys. Each is one row of ZORBLIX_SETTINGS, which gives the record its
// field and default, and the settings file (shell/settings.h) its name,
// range and comment; the README's and the manual page's lists are checked
// against it. Adding a setting is adding a row:
//
//   X(type, Field, default, "name-in-the-file", min, max, Check, "what it means")
//
// (min and max bound a number, or each side of a size; a flag or a text has
// 0, 0). Check is the row's own test of a value beyond its type (AnyValue
// for none; they live beside the reader, shell/settings.cpp). The keys-STATE
// settings come from the key map, one for each of its input states.
#pragma once

#include <map>
#include <string>

#include "platform/input_states.h"

// A window's size in pixels; 0 x 0 is none.
struct PixelSize {
  int W = 0, H = 0;
  bool operator==(const PixelSize&) const = default;
};
// The sides of a window size the settings keep.
constexpr int SmallestWindowSide = 100, LargestWindowSide = 16384;

#define ZORBLIX_SETTINGS(X)                                                                                             \
  X(bool, FullScreen, true, "fullscreen", 0, 0, AnyValue, "yes: the full screen; no: a window (Alt+Enter switches in the game)") \
  X(int, Scale, 0, "scale", 0, 16, AnyValue, "the window's size: N times 320 x 240 (0: as large as fits)")              \
  X(PixelSize, WindowSize, {}, "window-size", SmallestWindowSide, LargestWindowSide, AnyValue, "the window's size as the player last dragged it, WIDTHxHEIGHT (empty: as scale says; --scale on the command line wins)") \
  X(bool, Aspect, true, "aspect", 0, 0, AnyValue, "yes: the 4:3 shape of a 320 x 200 screen; no: square pixels")        \
  X(bool, VSync, false, "vsync", 0, 0, AnyValue, "yes: wait for the vertical blank from the start (F5 switches it in the game)") \
  X(int, MusicVolume, 100, "music-volume", 0, 100, AnyValue, "the music's volume, 0 to 100 (- and + in the game)")      \
  X(int, EffectsVolume, 100, "effects-volume", 0, 100, AnyValue, "the sound effects' volume, 0 to 100 ([ and ] in the game)") \
  X(bool, Mute, false, "mute", 0, 0, AnyValue, "yes: the music and the effects are silent (M switches it in the game)") \
  X(bool, LoopMusic, false, "loop-music", 0, 0, AnyValue, "yes: each piece of music starts again when it ends; no: it plays once") \
  X(std::string, SoundFont, "", "soundfont", 0, 0, UsableSoundFont, "the General MIDI SoundFont for the music (empty: the system's own)") \
  X(std::string, Language, "de", "language", 0, 0, KnownLanguage, "the language of the game's words: de (German, the game's own) or en (English)")

struct Settings {
#define ZORBLIX_SETTING_FIELD(type, field, init, name, min, max, check, help) type field = init;
  ZORBLIX_SETTINGS(ZORBLIX_SETTING_FIELD)
#undef ZORBLIX_SETTING_FIELD
  // More keys for input states, by name ("W Keypad9"); the key map's own keys always work.
  std::map<InputState, std::string> MoreKeys;
  bool operator==(const Settings&) const = default;
};
