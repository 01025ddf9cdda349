// The desktop's device: opens and closes the window, the sounds, the music
// and the controllers, shows the game's picture with the port's signs,
// reads the keys held, plays what the game asks and keeps the settings the
// player changes. The port's rules over it are the session's
// (platform/port_session.h); its other routines are in the files
// sdl_device.h lists.
#include <sys/prctl.h>

#include <cstdlib>
#include <iostream>

#include "platform/overlay.h"
#include "platform/sdl/sdl_device.h"

namespace {

// The SoundFont named on the command line, else the settings' choice, those the environment names, the system's.
SoundFontPlaces SoundFontPlacesOf(const SdlOptions& options) {
  SoundFontPlaces places;
  places.Named = options.NamedSoundFont;
  places.Chosen = options.SoundFont;
  if (const char* listed = std::getenv("SDL_SOUNDFONTS")) places.Environment = listed;
  return places;
}

}  // namespace

SdlDevice::SdlDevice(const SdlOptions& options)
    : options_(options),
      video_(OpenVideo(options)),
      sound_(OpenSound()),
      music_(OpenMusic(SoundIsOpen(*sound_), SoundFontPlacesOf(options))),
      pads_(OpenPads()),
      startVSync_(options.VSync),
      stats_(OpenStats()) {
  LoopMidi(*music_, options.LoopMusic);
  // Wake at the deadline itself, not up to the kernel's default slack of 50 us later.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  ApplyVolumes();
}

SdlDevice::~SdlDevice() {
  if (sizeSettlesAt_ != 0) KeepDraggedSize();
  if (stats_) PrintStats(*stats_, *video_, *music_);
  pads_.reset();
  music_.reset();
  sound_.reset();
  video_.reset();
}

void SdlDevice::Present(const Surface& picture, const PortSigns& signs, bool waitForVBlank) {
  // The setting says how the game starts; F5 switches from there.
  vsync_ = waitForVBlank != startVSync_;
  KeepVSync();
  Show(picture, signs);
  if (stats_) stats_->FrameShown();
}

void SdlDevice::ShowSigns(const Surface* picture, const PortSigns& signs) {
  if (picture) Show(*picture, signs);
}

// The game's picture as it stands, with the port's signs over a copy of it.
void SdlDevice::Show(const Surface& picture, const PortSigns& signs) {
  if (!signs.Pause && !signs.Bar) {
    PresentPicture(*video_, picture, vsync_);
    return;
  }
  overlaid_ = picture;
  if (signs.Pause) DrawPauseSign(overlaid_);
  if (signs.Bar) DrawVolumeBar(overlaid_, signs.Volume.Label, signs.Volume.Percent);
  PresentPicture(*video_, overlaid_, vsync_);
}

bool SdlDevice::Focused() { return HasKeyboardFocus(*video_); }

// The keys as they stand now, less those the port has taken, and the controllers.
InputStates SdlDevice::Held(std::span<const KeyBinding> keyMap) {
  keyMap_ = keyMap;
  int count = 0;
  const Uint8* pressed = SDL_GetKeyboardState(&count);
  held_.assign(pressed, pressed + count);
  for (int scancode = 0; scancode < count && scancode < SDL_NUM_SCANCODES; ++scancode)
    if (withheld_[scancode]) held_[scancode] = 0;
  return StatesOfKeys(keyMap, held_.data(), count) | StatesOfKeys(options_.ExtraKeys, held_.data(), count) |
         PadStates(*pads_);
}

InputStates SdlDevice::StatesOfKey(int scancode, std::span<const KeyBinding> keyMap) {
  return StatesOfScancode(keyMap, scancode) | StatesOfScancode(options_.ExtraKeys, scancode);
}

// Every wave sounding and the piece stop where they are, and go on after.
void SdlDevice::Pause(bool paused) {
  PauseWaves(*sound_, paused);
  PauseMidi(*music_, paused);
}

// The volumes are the player's settings; M silences both, also at the next
// start, until it is pressed again.
void SdlDevice::VolumesChanged(const Volumes& volumes) {
  options_.MusicVolume = volumes.Music;
  options_.EffectsVolume = volumes.Effects;
  options_.Mute = volumes.Muted;
  Changed();
  ApplyVolumes();
}

void SdlDevice::ApplyVolumes() {
  SetMidiVolume(*music_, options_.Mute ? 0 : options_.MusicVolume);
  SetWaveVolume(*sound_, options_.Mute ? 0 : options_.EffectsVolume);
}

void SdlDevice::Carry(PortCommand command, const Surface* picture) {
  if (command == PortCommand::FullScreen) {
    ToggleFullScreen(*video_);
    options_.FullScreen = IsFullScreen(*video_);
    Changed();
  }
  if (command == PortCommand::Screenshot && picture) {
    if (!shots_) shots_ = OpenScreenshots();  // the saver's thread comes with the first picture
    QueueScreenshot(*shots_, *picture, options_.Aspect);
  }
}

void SdlDevice::TickLate(std::int64_t ns) {
  if (stats_) stats_->Lateness.push_back(ns / 1000);
}

void SdlDevice::PlayWave(int wave) { PlayWaveSound(*sound_, wave); }

void SdlDevice::PlayMusic(const std::string& file) {
  const std::int64_t start = ::NowNs();
  PlayMidi(*music_, file);
  if (stats_) stats_->MusicStarts.push_back((::NowNs() - start) / 1000);
}

void SdlDevice::StopMusic() { StopMidi(*music_); }
void SdlDevice::CloseMusic() { CloseMidi(*music_); }
void SdlDevice::ShowCursor(bool show) { ShowPointer(*video_, show); }
std::uint64_t SdlDevice::ClockMs() { return SDL_GetTicks64(); }
// A named SoundFont that fails to load ends the run at the next call after the loader knows.
bool SdlDevice::Settled() { return !MusicLoading(*music_); }

void SdlDevice::ShowError(const std::string& message) {
  std::cerr << message << '\n';
  // The message box waits for the player; a signal may still end the
  // program meanwhile (whatever it wrote is complete by now).
  signals_.EndAtOnce();
  ShowMessageBox(video_.get(), message);
}

// The game's F5 switches the wait for the vertical blank in every tick it
// sees the key held: where the wait rests once the player has let go is
// kept, one write for each switch. A switch the player made no F5 for (a
// demo played back) is not kept.
void SdlDevice::KeepVSync() {
  if (!vsyncKeyPressed_ || vsync_ == options_.VSync) return;
  int count = 0;
  const Uint8* pressed = SDL_GetKeyboardState(&count);
  if ((StatesOfKeys(keyMap_, pressed, count) | StatesOfKeys(options_.ExtraKeys, pressed, count))[KeyF5]) return;
  vsyncKeyPressed_ = false;
  options_.VSync = vsync_;
  Changed();
}

// The window's size, dragged and come to rest (or the program ending first).
void SdlDevice::KeepDraggedSize() {
  sizeSettlesAt_ = 0;
  Changed();
}

// The player changed a setting: whoever keeps them is told.
void SdlDevice::Changed() {
  if (options_.Changed) options_.Changed(options_);
}

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) {
  PortPace pace;
  pace.TickMs = options.TickMs;
  return std::make_unique<PortSession>(std::make_unique<SdlDevice>(options), pace,
                                       Volumes{options.MusicVolume, options.EffectsVolume, options.Mute});
}
