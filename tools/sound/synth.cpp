/*
 * Builds sounds as mono samples in floating point and turns them into the bytes of a WAVE file.
 * AddTone and AddNoise add their layers onto what the buffer already holds, so layers may overlap
 * and exceed 1. Finish then scales the whole sum, so it belongs after the last layer, and
 * WaveFileBytes clips whatever still lies outside -1..1.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0) {}

// The result may equal the sample count: callers use it as an exclusive end, so a layer running
// past the buffer is cut off there.
int Buffer::Index(double seconds) const {
    const long i = std::lround(seconds * rate);
    return static_cast<int>(std::clamp<long>(i, 0, static_cast<long>(samples.size())));
}

// Takes whole turns, not radians. For 0.125, x is 0.25, the parabola gives 0.75 and the correction
// 0.7078, against a true sine of 0.7071.
double FastSine(double cycles) {
    double x = cycles - std::floor(cycles);     // 0..1
    x = x < 0.5 ? x * 2.0 : (x - 0.5) * 2.0;     // 0..1 within each half turn
    const double sign = cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0;
    double y = 4.0 * x * (1.0 - x);              // parabola through the half turn
    y = 0.225 * (y * y - y) + y;                 // pulls it onto the sine
    return sign * y;
}

double ShapeAt(Shape shape, double cycles) {
    const double x = cycles - std::floor(cycles);
    switch (shape) {
        case Shape::Sine: return FastSine(cycles);
        case Shape::Triangle: return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
        case Shape::Square: return x < 0.5 ? 1.0 : -1.0;
        case Shape::Pulse25: return x < 0.25 ? 1.0 : -1.0;
        case Shape::Saw: return 2.0 * x - 1.0;
    }
    return 0.0;
}

// The state must not start at 0: the shifts would keep it there and each call would return -1.
// Every call moves the state on, so the order of layers sharing one Noise changes their sound.
double Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// A curved glide from 200 to 800 Hz passes 400 halfway, a straight one 500.
void AddTone(Buffer& b, const Tone& t) {
    const int first = b.Index(t.start);
    const int last = b.Index(t.start + t.length);
    const double n = std::max(1, last - first);
    double phase = 0.0, vibrato = 0.0, smooth = 0.0;
    for (int i = first; i < last; ++i) {
        const double progress = (i - first) / n;
        const double seconds = (i - first) / static_cast<double>(b.rate);
        // A siren sweeps up and down on one unbroken wave; a plain tone glides once.
        double glide = progress;
        if (t.sweeps > 0) {
            // With 2 sweeps, progress 0.125 gives turn 0.25 and glide 0.5; at 0.25 the glide peaks
            // at 1, and at 0.5 it is back at 0.
            const double turn = progress * t.sweeps - std::floor(progress * t.sweeps);
            glide = turn < 0.5 ? turn * 2.0 : 2.0 - turn * 2.0;
        }
        // Pitch: by equal ratios sounds like a natural glide.
        double hz = t.curved ? t.fromHz * std::pow(t.toHz / t.fromHz, glide)
                             : t.fromHz + (t.toHz - t.fromHz) * glide;
        vibrato += t.vibratoHz / b.rate;
        hz *= 1.0 + t.vibratoDepth * FastSine(vibrato);
        // Summing the phase sample by sample keeps the wave unbroken while hz changes.
        phase += hz / b.rate;

        double level = 1.0 + (t.sustain - 1.0) * progress;
        // An attack of 0 never enters this branch, so nothing is divided by zero.
        if (seconds < t.attack) level *= seconds / t.attack;
        const double left = t.length - seconds;
        if (left < t.release) level *= (left / t.release) * (left / t.release);

        const double raw = ShapeAt(t.shape, phase);
        // A low-pass filter: brightness 1 passes the raw wave unchanged, smaller values dull it.
        smooth += t.brightness * (raw - smooth);
        b.samples[static_cast<size_t>(i)] += t.volume * level * smooth;
    }
}

void AddNoise(Buffer& b, Noise& noise, double start, double length, double volume, double smoothing) {
    const int first = b.Index(start);
    const int last = b.Index(start + length);
    const double n = std::max(1, last - first);
    double smooth = 0.0;
    for (int i = first; i < last; ++i) {
        // Squared below, so halfway through the noise is at a quarter of its volume.
        const double left = 1.0 - (i - first) / n;
        smooth += smoothing * (noise.Next() - smooth);
        b.samples[static_cast<size_t>(i)] += volume * left * left * smooth;
    }
}

void Finish(Buffer& b, double peak, double fadeIn, double fadeOut) {
    double loudest = 0.0;
    for (double s : b.samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is, since the gain would divide by zero.
    if (loudest <= 0.0) return;
    const double gain = peak / loudest;
    const size_t count = b.samples.size();
    // At least one sample long, so even without fades the first and last samples become 0 and the
    // sound starts and ends without a step.
    const double in = std::max(1.0, fadeIn * b.rate);
    const double out = std::max(1.0, fadeOut * b.rate);
    for (size_t i = 0; i < count; ++i) {
        double level = gain;
        const double fromStart = static_cast<double>(i);
        const double toEnd = static_cast<double>(count - 1 - i);
        if (fromStart < in) level *= fromStart / in;
        if (toEnd < out) level *= toEnd / out;
        b.samples[i] *= level;
    }
}

namespace {

// Lowest byte first, as RIFF files need.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// Expects 8 or 16 bits.
std::vector<uint8_t> WaveFileBytes(const Buffer& b, int bits) {
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    const uint32_t dataSize = static_cast<uint32_t>(b.samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // 36 covers "WAVE" (4), the format chunk (24) and the data chunk's header (8). With 101 data
    // bytes this field holds 138, counting the pad byte, while the data size below stays 101.
    Put(out, 36 + dataSize + (dataSize & 1), 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(b.rate), 4);
    Put(out, static_cast<uint32_t>(b.rate) * bytesPerSample, 4);
    Put(out, bytesPerSample, 2);
    Put(out, static_cast<uint32_t>(bits), 2);
    PutTag(out, "data");
    Put(out, dataSize, 4);
    for (double s : b.samples) {
        const double x = std::clamp(s, -1.0, 1.0);
        if (bits == 8) {
            // 8-bit samples are unsigned around 128: -1 becomes 1, and 1 becomes 255.
            out.push_back(static_cast<uint8_t>(128 + std::lround(x * 127.0)));
        } else {
            const auto v = static_cast<int16_t>(std::lround(x * 32767.0));
            Put(out, static_cast<uint16_t>(v), 2);
        }
    }
    if (dataSize & 1) out.push_back(0);  // chunks are padded to even length
    return out;
}

}  // namespace sound
