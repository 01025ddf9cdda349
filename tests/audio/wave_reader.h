// Reads a RIFF WAVE file chunk by chunk for the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace audio_test {

struct WaveData {
    int format = 0;    // 1 = PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    int byteRate = 0;
    std::vector<double> samples;  // first channel, -1..1 (8-bit: (v - 128) / 128)
    std::vector<int> raw;         // first channel as stored (8-bit unsigned, 16-bit signed)
};

// Throws std::runtime_error for a file that is not a well-formed WAVE.
WaveData ReadWave(const std::vector<uint8_t>& bytes);

}  // namespace audio_test
