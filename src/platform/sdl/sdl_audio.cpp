// The eight wave sounds, played through SDL2_mixer. They are loaded once
// from the program's own bytes; every PlayWave starts a new voice, so a
// chomp never cuts off the one before it. The whole mix, music included,
// passes the limiter on its way to the sound device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/embedded.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/tell.h"

namespace {

constexpr int WaveCount = 8;
constexpr int MixRate = 44100;
constexpr int MixChunkFrames = 1024;  // about 23 ms: sounds start without a noticeable delay
// The waves peak near 0.84 of full scale, and chomps come so fast that three
// or four sound at once: at a fifth of their level (twice that after the
// limiter's make-up), the pile of them fits beside the music, and a chomp
// stands a little above the music rather than drowning it.
constexpr int WaveVolume = MIX_MAX_VOLUME / SoundMix::WavesShare;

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
  int Channels = 2;
  std::optional<MixLimiter> Limiter;

  ~SdlSound() {
    if (!Open) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (Mix_Chunk*& w : Waves)
      if (w) Mix_FreeChunk(w), w = nullptr;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

MixLimiter::MixLimiter(int rate)
    : AttackStep(1.0 / (AttackSeconds * rate)), ReleaseRate(1.0 - std::exp(-1.0 / (ReleaseSeconds * rate))) {}

void MixLimiter::Process(std::int16_t* samples, int frames, int channels) {
  Allowed.resize(static_cast<std::size_t>(std::max(frames, 0)));
  // From the end of the block back: the gain each frame allows, falling
  // towards a peak ahead no faster than the attack.
  double ahead = 1.0;
  for (int f = frames - 1; f >= 0; --f) {
    int loudest = 0;
    for (int c = 0; c < channels; ++c) loudest = std::max(loudest, std::abs(static_cast<int>(samples[f * channels + c])));
    const double level = loudest * Makeup;
    ahead = std::min(level > Ceiling ? Ceiling / level : 1.0, ahead + AttackStep);
    Allowed[static_cast<std::size_t>(f)] = ahead;
  }
  // Forward: the gain comes back slowly, and never above what a frame allows.
  for (int f = 0; f < frames; ++f) {
    Gain = std::min(Allowed[static_cast<std::size_t>(f)], Gain + (1.0 - Gain) * ReleaseRate);
    for (int c = 0; c < channels; ++c) {
      std::int16_t& sample = samples[f * channels + c];
      sample = static_cast<std::int16_t>(std::lround(sample * Makeup * Gain));
    }
  }
}

namespace {

// Runs on the sound device's thread, after the music and the waves are mixed.
void LimitMix(void* data, Uint8* stream, int bytes) {
  SdlSound& s = *static_cast<SdlSound*>(data);
  s.Limiter->Process(reinterpret_cast<std::int16_t*>(stream), bytes / (2 * s.Channels), s.Channels);
}

}  // namespace

void SdlSoundCloser::operator()(SdlSound* sound) const { delete sound; }

std::unique_ptr<SdlSound, SdlSoundCloser> OpenSound() {
  std::unique_ptr<SdlSound, SdlSoundCloser> s(new SdlSound);
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Tell(std::string("no sound device (") + SDL_GetError() + "): the game goes on silent");
    return s;
  }
  if (Mix_OpenAudio(MixRate, MIX_DEFAULT_FORMAT, 2, MixChunkFrames) != 0) {
    Tell(std::string("no sound device (") + Mix_GetError() + "): the game goes on silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return s;
  }
  s->Open = true;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS) {
    s->Channels = channels;
    s->Limiter.emplace(rate);
    Mix_SetPostMix(LimitMix, s.get());
  }
  std::string unreadable;
  for (int i = 0; i < WaveCount; ++i) {
    const std::string name = "waves/" + std::to_string(i) + ".wav";
    if (auto bytes = FindEmbedded(name))
      s->Waves[i] = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (s->Waves[i])
      Mix_VolumeChunk(s->Waves[i], WaveVolume);
    else
      unreadable.append(1, ' ').append(std::to_string(i));
  }
  if (!unreadable.empty()) Tell("wave sounds missing or unreadable:" + unreadable);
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

void PauseWaves(SdlSound& s, bool paused) {
  if (!s.Open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void SetWaveVolume(SdlSound& s, int percent) {
  if (s.Open) Mix_MasterVolume(percent * MIX_MAX_VOLUME / 100);
}
