#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

// The wave sounds through SDL2_mixer. Without a sound device it stays silent.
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
