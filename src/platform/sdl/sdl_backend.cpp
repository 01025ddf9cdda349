// The SDL2 backend: opens and closes the window, the sounds, the music and
// the controllers, shows the game's picture, reads the keys the game polls
// and plays what it asks. Its other routines are in the files sdl_port.h
// lists.
#include <sys/prctl.h>

#include <cstdlib>
#include <iostream>

#include "platform/sdl/sdl_port.h"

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

SdlBackend::SdlBackend(const SdlOptions& options)
    : options_(options),
      video_(OpenVideo(options)),
      sound_(OpenSound()),
      music_(OpenMusic(SoundIsOpen(*sound_), SoundFontPlacesOf(options))),
      pads_(OpenPads()),
      rhythm_(options.TickMs),
      startVSync_(options.VSync),
      stats_(OpenStats()) {
  LoopMidi(*music_, options.LoopMusic);
  // Wake at the deadline itself, not up to the kernel's default slack of 50 us later.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  ApplyVolumes();
}

SdlBackend::~SdlBackend() {
  if (sizeSettlesAt_ != 0) KeepDraggedSize();
  if (stats_) PrintStats(*stats_, *video_, *music_);
  pads_.reset();
  music_.reset();
  sound_.reset();
  video_.reset();
}

void SdlBackend::Present(const Surface& surface, bool waitForVBlank) {
  Pump();
  shown_ = &surface;
  // The setting says how the game starts; F5 switches from there.
  vsync_ = waitForVBlank != startVSync_;
  KeepVSync();
  Show();
  if (stats_) stats_->FrameShown();
}

// The keys as they stand now, less those the port has taken, with the
// taps made since the last poll.
InputStates SdlBackend::PollInput(std::span<const KeyBinding> keyMap) {
  keyMap_ = keyMap;
  taps_.Map([&](int scancode) { return StatesOfScancode(keyMap_, scancode); });
  Pump();
  if (!HasKeyboardFocus(*video_)) {
    taps_.Clear();
    return {};
  }
  int count = 0;
  const Uint8* pressed = SDL_GetKeyboardState(&count);
  held_.assign(pressed, pressed + count);
  for (int scancode = 0; scancode < count && scancode < SDL_NUM_SCANCODES; ++scancode)
    if (withheld_[scancode]) held_[scancode] = 0;
  return taps_.Poll(StatesOfKeys(keyMap, held_.data(), count) | StatesOfKeys(options_.ExtraKeys, held_.data(), count) |
                    PadStates(*pads_));
}

void SdlBackend::PlayWave(int wave) { PlayWaveSound(*sound_, wave); }

void SdlBackend::PlayMusic(const std::string& file) {
  const std::int64_t start = NowNs();
  PlayMidi(*music_, file);
  if (stats_) stats_->MusicStarts.push_back((NowNs() - start) / 1000);
}

void SdlBackend::StopMusic() { StopMidi(*music_); }
void SdlBackend::CloseMusic() { CloseMidi(*music_); }
void SdlBackend::ShowCursor(bool show) { ShowPointer(*video_, show); }
// A named SoundFont that fails to load ends the run at the next call after the loader knows.
bool SdlBackend::Settled() { return !MusicLoading(*music_); }

void SdlBackend::ShowError(const std::string& message) {
  std::cerr << message << '\n';
  // The message box waits for the player; a signal may still end the
  // program meanwhile (whatever it wrote is complete by now).
  signals_.EndAtOnce();
  ShowMessageBox(video_.get(), message);
}

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) { return std::make_unique<SdlBackend>(options); }
