// The eight wave sounds, played through SDL2_mixer. They are loaded once
// from the program's own bytes; every PlayWave starts a new voice, so a
// chomp never cuts off the one before it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <array>
#include <iostream>
#include <string>

#include "platform/embedded.h"
#include "platform/sdl_backend.h"

namespace {

constexpr int WaveCount = 8;
constexpr int MixRate = 44100;
constexpr int MixChunkFrames = 1024;  // about 23 ms: sounds start without a noticeable delay

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Where no sound card exists, the ALSA library prints a page of its own
// lines while SDL looks for one; the one warning below says all a player
// needs. The library is the one SDL loads, so its message handler is set
// for the time the device is opened, and put back after.
class QuietAlsa {
 public:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (library_) setHandler_ = reinterpret_cast<int (*)(Handler)>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(IgnoreAlsaMessage);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);
    if (library_) dlclose(library_);
  }

 private:
  void* library_ = nullptr;
  int (*setHandler_)(Handler) = nullptr;
};

}  // namespace

struct SdlSound {
  bool Open = false;
  std::array<Mix_Chunk*, WaveCount> Waves{};

  ~SdlSound() {
    if (!Open) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& w : Waves)
      if (w) Mix_FreeChunk(w), w = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

void SdlSoundCloser::operator()(SdlSound* sound) const { delete sound; }

std::unique_ptr<SdlSound, SdlSoundCloser> OpenSound() {
  std::unique_ptr<SdlSound, SdlSoundCloser> s(new SdlSound);
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "zorblix: no sound device (" << SDL_GetError() << "): the game goes on silent\n";
    return s;
  }
  if (Mix_OpenAudio(MixRate, MIX_DEFAULT_FORMAT, 2, MixChunkFrames) != 0) {
    std::cerr << "zorblix: no sound device (" << Mix_GetError() << "): the game goes on silent\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return s;
  }
  s->Open = true;
  std::string unreadable;
  for (int i = 0; i < WaveCount; ++i) {
    const std::string name = "waves/" + std::to_string(i) + ".wav";
    if (auto bytes = FindEmbedded(name))
      s->Waves[i] = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!s->Waves[i]) unreadable.append(1, ' ').append(std::to_string(i));
  }
  if (!unreadable.empty()) std::cerr << "zorblix: wave sounds missing or unreadable:" << unreadable << '\n';
  return s;
}

bool SoundIsOpen(const SdlSound& s) { return s.Open; }

void PlayWaveSound(SdlSound& s, int wave) {
  if (!s.Open || wave < 0 || wave >= WaveCount || !s.Waves[wave]) return;
  if (Mix_PlayChannel(-1, s.Waves[wave], 0) >= 0) return;
  // Every voice is busy: make twice as many, and play on one of the new ones.
  Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
  Mix_PlayChannel(-1, s.Waves[wave], 0);
}
