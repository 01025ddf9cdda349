// The eight waves of the game, numbered as DXWaveList1 numbers them.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sound {

struct Wave {
    std::string file;  // "0.wav" ... "7.wav"
    int bits;          // 8 or 16
    Buffer buffer;     // carries the sample rate
};

std::vector<Wave> AllWaves();

}  // namespace sound
