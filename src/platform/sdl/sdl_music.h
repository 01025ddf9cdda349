#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game_stops.h"

// MIDI music through one FluidSynth synthesiser that keeps
// its SoundFont and plays into SDL2_mixer's music hook.
struct SdlMusic;
struct SdlMusicCloser {
  void operator()(SdlMusic* music) const;
};
// The General MIDI SoundFonts the music may play with, in the order they are
// tried: the one named on the command line alone, when one is; else the
// one the settings file chose, those of SDL_SOUNDFONTS, then the system's
// default (which the user picks with update-alternatives), then the small
// one the game is made with.
struct SoundFontPlaces {
  std::string Named;        // --soundfont FILE: it must load, or the program stops
  std::string Environment;  // SDL_SOUNDFONTS: files separated by ':'
  std::vector<std::string> System = {"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
                                     "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  std::string Chosen;       // the settings file's: one that fails is passed over like the others
};
struct SoundFontChoice {
  enum From { Named, Environment, System, Chosen };
  std::string Path;
  From Source;
};
std::vector<SoundFontChoice> SoundFontOrder(const SoundFontPlaces& places);
// A SoundFont named on the command line that is missing or cannot be loaded:
// the program cannot go on without it.
struct SoundFontError : GameStops {
  explicit SoundFontError(const std::string& why) : GameStops(CannotGoOn, why) {}
};
// "" when the file is built as a SoundFont: a RIFF file of the form "sfbk"
// whole to its end, with its information, its samples and its presets, and
// every table of the presets a whole number of records. Else what is wrong,
// as "is cut short (1024 of its 5969788 bytes)". Only the chunks' heads are
// read, so even a large one is looked over at once.
std::string WhyNotASoundFont(const std::string& path);
// Opens the synthesiser when the sound device is open, with the first
// SoundFont of the order that loads; it loads on a thread of its own while
// the game starts. One found on its own that fails is reported and the next
// is tried; without any the music stays silent, with one warning. A named
// one that is missing, no SoundFont or broken in its chunks throws
// SoundFontError; one that looks right but fails to load is told by
// MusicFailure once the loader knows it.
std::unique_ptr<SdlMusic, SdlMusicCloser> OpenMusic(bool soundOpen, const SoundFontPlaces& places = {});
// The SoundFont the music plays with, or "" when it stays silent; waits
// for the load to end.
std::string MusicSoundFont(SdlMusic& music);
// Why the named SoundFont did not load, once the loader has found it out;
// "" while it loads, when it did, and when none was named.
std::string MusicFailure(SdlMusic& music);
// Whether the SoundFont still loads; once not, MusicFailure has its answer.
bool MusicLoading(SdlMusic& music);
// Whether the pieces started from now on start again when they end.
void LoopMidi(SdlMusic& music, bool loop);
void PlayMidi(SdlMusic& music, const std::string& file);
void StopMidi(SdlMusic& music);
void CloseMidi(SdlMusic& music);
// The file of the piece that plays now, or "" when none does.
std::string PlayingMidi(SdlMusic& music);
// The pause: the piece stops where it is, and goes on after.
void PauseMidi(SdlMusic& music, bool paused);
// The player's volume of the music, 0 to 100 percent, over whatever gain the synthesiser has.
void SetMidiVolume(SdlMusic& music, int percent);
