#include "wave_reader.h"

#include <stdexcept>
#include <string>

namespace audio_test {

namespace {

uint32_t Little(const std::vector<uint8_t>& b, size_t at, int n) {
    if (at + static_cast<size_t>(n) > b.size()) throw std::runtime_error("file ends inside a field");
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("file ends inside a tag");
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

}  // namespace

WaveData ReadWave(const std::vector<uint8_t>& b) {
    if (Tag(b, 0) != "RIFF" || Tag(b, 8) != "WAVE") throw std::runtime_error("not RIFF WAVE");
    if (Little(b, 4, 4) + 8 != b.size()) throw std::runtime_error("RIFF size does not match the file");
    WaveData w;
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string tag = Tag(b, at);
        const uint32_t size = Little(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) throw std::runtime_error("chunk " + tag + " runs past the end");
        if (tag == "fmt ") {
            if (size < 16) throw std::runtime_error("fmt chunk too short");
            w.format = static_cast<int>(Little(b, body, 2));
            w.channels = static_cast<int>(Little(b, body + 2, 2));
            w.rate = static_cast<int>(Little(b, body + 4, 4));
            w.byteRate = static_cast<int>(Little(b, body + 8, 4));
            w.blockAlign = static_cast<int>(Little(b, body + 12, 2));
            w.bits = static_cast<int>(Little(b, body + 14, 2));
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat) throw std::runtime_error("data before fmt");
            if (w.blockAlign <= 0 || w.channels <= 0 || (w.bits != 8 && w.bits != 16))
                throw std::runtime_error("unsupported sample layout");
            for (size_t i = body; i + static_cast<size_t>(w.blockAlign) <= body + size; i += static_cast<size_t>(w.blockAlign)) {
                if (w.bits == 8) {
                    const int v = b[i];
                    w.raw.push_back(v);
                    w.samples.push_back((v - 128) / 128.0);
                } else {
                    const int v = static_cast<int16_t>(Little(b, i, 2));
                    w.raw.push_back(v);
                    w.samples.push_back(v / 32768.0);
                }
            }
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) throw std::runtime_error("fmt or data chunk missing");
    return w;
}

}  // namespace audio_test
