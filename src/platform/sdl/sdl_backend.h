// The SDL2 backend: the window, the keyboard, waves through SDL2_mixer,
// MIDI music through FluidSynth, and the pacing of the game timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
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
  // volume keys), with all of them as they are now.
  std::function<void(const Settings& now)> Changed;
};

// Opens the window and the sound device. Throws std::runtime_error with a
// clear message when no display can be opened; goes on silent, with one
// warning, when there is no sound device or no SoundFont.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);

// ---------------------------------------------------------------------------
// The pieces of the SDL backend that can be looked at on their own.

// The screen picture: the 320 x 200 surface brought to OutW x OutH pixels
// with sharp pixels. It is what a whole-factor nearest-neighbour upscale
// followed by a linear stretch to the output size gives, worked out per
// column and per row: inside a game pixel the colour is copied, and only the
// one screen column (or row) that straddles two game pixels mixes them.
struct SharpScaler {
  struct Step {
    std::uint16_t From, To;  // the two game columns (or rows) mixed
    std::uint16_t Weight;    // of To, 0 to 255 (0: From alone)
  };
  // Screen rows Y0 <= y < Y1 that the last Scale wrote.
  struct Band {
    int Y0, Y1;
  };
  int OutW = 0, OutH = 0;
  std::vector<Step> Columns, Rows;
  std::vector<int> MixedColumns;         // the screen columns that mix two game columns
  std::vector<std::uint32_t> Last;       // the game surface as last scaled
  std::vector<std::uint32_t> Stretched;  // its 200 rows, each stretched to OutW
  bool Whole = true;                     // the next Scale writes every screen row
  std::vector<Band> Bands;

  void Resize(int outW, int outH);
  // Writes the screen rows (OutW XRGB8888 pixels each, rows pitch bytes
  // apart in out) that show game rows changed since the last Scale, or all
  // of them after Resize or with Whole set; Bands tells which.
  void Scale(const std::uint32_t* surface, std::uint32_t* out, int pitch);
  void StretchRow(const std::uint32_t* row, std::uint32_t* out) const;
};

// Where the picture goes in a window of w x h: centred, as large as fits at
// the shape asked for (320 x 240 with the 4:3 aspect, else 320 x 200),
// letterboxed.
struct PictureRect {
  int X, Y, W, H;
};
PictureRect FitPicture(int windowW, int windowH, bool aspect);

// The SDL scancodes of a Windows virtual-key code; none for a code the
// keyboard map does not use. Numeric-pad digits are the pad's keys, so they
// count with NumLock on or off (the pad's arrows are the same keys).
std::span<const int> ScancodesOfVirtualKey(int virtualKey);
// The input states of a key map for a keyboard state as SDL_GetKeyboardState
// gives it (pressed[scancode] != 0 while held).
InputStates StatesOfKeys(std::span<const KeyBinding> keyMap, const std::uint8_t* pressed, int count);
// The input states that one key sets.
InputStates StatesOfScancode(std::span<const KeyBinding> keyMap, int scancode);

// What the port's own keys do. They never reach the game: Alt+Enter is not
// Enter to it.
enum class PortCommand { ToGame, Close, FullScreen, Pause, MusicDown, MusicUp, EffectsDown, EffectsUp, Mute, Screenshot };
// The command of a key pressed with these modifiers (SDL scancode, KMOD_* bits).
PortCommand PortCommandOfKey(int scancode, int modifiers);

// The last stage of the sound mix. The waves and the music are mixed at half
// their level, so that several waves over a loud passage still fit in 16
// bits; here the mix is brought up again, and a limiter turns the gain down
// just before a peak would pass the ceiling, and slowly up again after it.
// Both channels of a frame get the same gain, so nothing moves left or right.
struct MixLimiter {
  static constexpr double Makeup = 2.0;           // undoes the half level of the mix
  static constexpr double Ceiling = 27554.0;      // 1.5 dB under full scale
  static constexpr double AttackSeconds = 0.002;  // the gain falls from 1 to 0 this fast before a peak
  static constexpr double ReleaseSeconds = 0.2;   // and comes back with this time constant
  double AttackStep = 0, ReleaseRate = 0;         // per frame
  double Gain = 1.0;                              // at the end of the last block
  std::vector<double> Allowed;  // per frame of the block: the highest gain that keeps it under the ceiling

  explicit MixLimiter(int rate);
  // Works on one block of interleaved 16-bit frames in place.
  void Process(std::int16_t* samples, int frames, int channels);
};

// sdl_screenshot.cpp: where screenshots go ($XDG_PICTURES_DIR, else
// ~/Pictures), and one saved there as PNG, 1280 x 960 (1280 x 800 without
// the aspect); returns its path, or "" with the reason in error.
std::string PicturesFolder();
std::string SaveScreenshot(const Surface& surface, bool aspect, const std::string& folder, std::string& error);

// ---------------------------------------------------------------------------
// The devices of the SDL backend, one file each; sdl_backend.cpp ties them
// together with the event pump, the sleeps and the game timer.
union SDL_Event;

// sdl_video.cpp: the window, its picture and the mouse pointer.
struct SdlVideo;
struct SdlVideoCloser {
  void operator()(SdlVideo* video) const;
};
// Throws std::runtime_error ("no display: ...") when no window can be opened.
std::unique_ptr<SdlVideo, SdlVideoCloser> OpenVideo(const SdlOptions& options);
void PresentPicture(SdlVideo& video, const Surface& surface, bool waitForVBlank);
void HandleWindowEvent(SdlVideo& video, const SDL_Event& event);
bool HasKeyboardFocus(const SdlVideo& video);
// Alt+Enter: the full screen becomes a window of the size asked for, or the window the full screen.
void ToggleFullScreen(SdlVideo& video);
bool IsFullScreen(const SdlVideo& video);
// The window was destroyed from outside: the program closes as if it had been closed.
bool WindowGone(const SdlVideo& video);
void ShowPointer(SdlVideo& video, bool show);
void ShowMessageBox(SdlVideo* video, const std::string& message);
// Microseconds spent in each present so far (for ZORBLIX_STATS).
const std::vector<std::int64_t>& PresentTimes(const SdlVideo& video);

// sdl_pad.cpp: game controllers, which steer like the keys.
struct SdlPads;
struct SdlPadsCloser {
  void operator()(SdlPads* pads) const;
};
constexpr int StickDeadZone = 10000;  // of 32767: a third of the stick's way
std::unique_ptr<SdlPads, SdlPadsCloser> OpenPads();
// A controller plugged in or out.
void HandlePadEvent(SdlPads& pads, const SDL_Event& event);
int PadCount(const SdlPads& pads);
// The input states the controllers' buttons and sticks hold now.
InputStates PadStates(const SdlPads& pads);
// The states one button sets (for a tap of it between two polls).
InputStates StatesOfPadButton(int button);

// sdl_audio.cpp: the wave sounds through SDL2_mixer. Without a sound device
// it stays silent.
struct SdlSound;
struct SdlSoundCloser {
  void operator()(SdlSound* sound) const;
};
std::unique_ptr<SdlSound, SdlSoundCloser> OpenSound();
bool SoundIsOpen(const SdlSound& sound);
void PlayWaveSound(SdlSound& sound, int wave);
// The pause: every wave sounding stops where it is, and goes on after.
void PauseWaves(SdlSound& sound, bool paused);
// The player's volume of the waves, 0 to 100 percent, over whatever gains the mix gives them.
void SetWaveVolume(SdlSound& sound, int percent);

// sdl_music.cpp: MIDI music through one FluidSynth synthesiser that keeps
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
// A SoundFont named on the command line that is missing or cannot be loaded.
struct SoundFontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Opens the synthesiser when the sound device is open, with the first
// SoundFont of the order that loads; it loads on a thread of its own while
// the game starts. One found on its own that fails is reported and the next
// is tried; without any the music stays silent, with one warning. A named
// one that is missing or no SoundFont throws SoundFontError; one that looks
// right but fails to load leaves the music silent, said so.
std::unique_ptr<SdlMusic, SdlMusicCloser> OpenMusic(bool soundOpen, const SoundFontPlaces& places = {});
// The SoundFont the music plays with, or "" when it stays silent; waits
// for the load to end.
std::string MusicSoundFont(SdlMusic& music);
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
