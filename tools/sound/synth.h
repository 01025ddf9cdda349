// Small building blocks for the game's sound effects: oscillators that
// follow a pitch curve, envelopes, a seeded noise source, and the writer of
// 8- and 16-bit mono PCM wave files. Everything is plain arithmetic, so the
// same program writes the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// One sound being built: samples in -1..1 at a fixed rate.
struct Buffer {
    int rate = 11025;
    std::vector<double> samples;

    Buffer(int sampleRate, double seconds);
    int Index(double seconds) const;  // sample number of a moment, clamped to the buffer
};

enum class Shape { Sine, Triangle, Square, Pulse25, Saw };

// A sine without the maths library: a parabola with one correction step,
// within 0.1 % of the true curve. `cycles` is the phase in whole turns.
double FastSine(double cycles);
double ShapeAt(Shape shape, double cycles);

// The noise of old sound chips: a 32-bit xorshift generator.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next();  // -1..1
};

// A tone from `start` for `length` seconds whose pitch glides from `fromHz`
// to `toHz` (linearly, or by equal ratios if `curved`), with vibrato of
// `vibratoHz` and `vibratoDepth` (a fraction of the pitch), a linear attack
// and an exponential-looking decay to silence at its end.
struct Tone {
    double start = 0, length = 0.1;
    double fromHz = 440, toHz = 440;
    bool curved = true;
    Shape shape = Shape::Square;
    double volume = 0.5;
    double attack = 0.005;
    double release = 0.02;
    double sustain = 1.0;       // level reached at the end before the release (1 = none lost)
    double vibratoHz = 0, vibratoDepth = 0;
    double brightness = 1.0;    // 1 = the raw shape; lower values smooth it with a one-pole filter
    double sweeps = 0;          // if above 0: the pitch goes from fromHz to toHz and back this many times
};

void AddTone(Buffer& b, const Tone& t);

// Adds noise shaped like a tone's envelope, smoothed to darken it.
void AddNoise(Buffer& b, Noise& noise, double start, double length, double volume, double smoothing);

// Brings the loudest sample to `peak`, fades in and out over the given
// times so that the sound starts and ends at silence without a click.
void Finish(Buffer& b, double peak, double fadeIn, double fadeOut);

// RIFF WAVE bytes: PCM, mono, `bits` 8 (unsigned) or 16 (signed, little-endian).
std::vector<uint8_t> WaveFileBytes(const Buffer& b, int bits);

}  // namespace sound
