// The port's own behaviour, which the desktop and the page share: its keys
// (pause, the volumes, full screen, screenshot, close), the volume steps
// and their bar, and the levels of the sound mix. The port's keys never
// reach the game: Alt+Enter is not Enter to it. Each backend reads its own
// column of the one table; the page gets the table from the program.
#pragma once

#include <iterator>
#include <span>
#include <string>
#include <string_view>

enum class PortCommand { ToGame, Close, FullScreen, Pause, MusicDown, MusicUp, EffectsDown, EffectsUp, Mute, Screenshot };
// The commands as the page names them, in PortCommand's order.
constexpr const char* PortCommandNames[] = {"toGame", "close", "fullScreen", "pause", "musicDown",
                                            "musicUp", "effectsDown", "effectsUp", "mute", "screenshot"};
constexpr int PortCommandCount = static_cast<int>(std::size(PortCommandNames));
static_assert(PortCommandCount == static_cast<int>(PortCommand::Screenshot) + 1, "a name for every command");

// The modifier a port key needs. Any: whatever modifiers are held (but on
// the page not Ctrl or Meta, which belong to the browser).
enum class PortModifier { Any, Alt, Ctrl };

struct PortKey {
  std::string_view SdlName;  // the key as SDL names it (SDL_GetScancodeFromName)
  std::string_view Code;     // the key as the browser names it (KeyboardEvent.code)
  int VirtualKey;            // its Windows virtual-key code, as the key map and the settings name keys
  PortModifier Modifier;
  PortCommand Command;
};

// The port's keys; the first that matches wins.
std::span<const PortKey> PortKeys();

// The volume keys: steps of a tenth; M silences both and gives them back.
constexpr int VolumeStep = 10;
constexpr int VolumeBarMs = 1500;  // how long the volume bar shows after a volume key
struct Volumes {
  int Music = 100, Effects = 100;  // percent, kept in the player's settings
  bool Muted = false;              // M: both silent (the desktop keeps it in its settings)
};
// What the volume bar shows after a volume key.
struct VolumeBar {
  const char* Label;
  int Percent;
};
// Does what a volume key asks (the command is MusicDown to Mute).
VolumeBar ChangeVolume(Volumes& volumes, PortCommand command);

// Game controllers: the left stick steers only past a third of its way
// (StickDeadZone of SDL's 32767; PadDeadZone of the browser's 1), so a stick
// at rest never drifts, on the desktop and on the page alike.
constexpr int StickDeadZone = 10000;
constexpr double PadDeadZone = StickDeadZone / 32767.0;

// The sound mix, on the desktop and on the page: the waves at a fifth of
// their level, so that a pile of chomps fits beside a loud passage of the
// music; then the whole brought up twice and held under 1.5 dB below full
// scale by a limiter that takes 2 ms to fall before a peak and lets go in
// 0.2 s.
namespace SoundMix {
constexpr int WavesShare = 5;          // the waves play at 1 / WavesShare of their level
constexpr double SynthGain = 1.0;      // the synthesiser's own gain: the pieces' loud passages peak near half of full scale
constexpr int SynthVoices = 64;        // the synthesiser's voices at most: a note beyond them takes the place of the quietest
constexpr double PageMusicLevel = 0.5; // the page's synthesiser (in an audio worklet), brought to the desktop's music level
constexpr double Makeup = 2.0;         // undoes the half level of the mix
constexpr double CeilingDb = -1.5;     // the limiter's ceiling, under full scale
// A level in decibels as a factor, 10^(dB / 20), worked out as the program
// is built: e^x by its series, x = dB ln(10) / 20, small for these levels.
constexpr double DecibelsAsFactor(double db) {
  const double x = db * 0.11512925464970229;
  double term = 1, sum = 1;
  for (int n = 1; n < 40; ++n) sum += term *= x / n;
  return sum;
}
// The ceiling in 16-bit samples, the whole sample just under it: the
// desktop's limiter works on those, the page's on decibels, and both hold
// the mix under the same level.
constexpr double Ceiling = static_cast<int>(32767.0 * DecibelsAsFactor(CeilingDb));
constexpr double AttackSeconds = 0.002;
constexpr double ReleaseSeconds = 0.2;
}  // namespace SoundMix
