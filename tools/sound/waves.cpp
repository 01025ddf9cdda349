// The eight sounds of DXWaveList1, each made from tones and noise.
#include "waves.h"

namespace sound {

namespace {

// Note frequencies used by the jingles (equal temperament, A4 = 440 Hz).
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, Fs5 = 739.99, G5 = 783.99, A5 = 880.00,
                 B5 = 987.77, C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98, Gs5 = 830.61,
                 G4 = 392.00, C4 = 261.63, E4 = 329.63, G3 = 196.00;

// Wave 0, Mumpelchomp.wav: the hero's jaws snap shut and open on a pellet,
// two quick triangle sweeps, down then up.
Buffer Chomp() {
    Buffer b(11025, 0.30);
    AddTone(b, {.start = 0.005, .length = 0.13, .fromHz = 620, .toHz = 220, .shape = Shape::Triangle,
                .volume = 0.8, .attack = 0.004, .release = 0.03});
    AddTone(b, {.start = 0.15, .length = 0.13, .fromHz = 240, .toHz = 560, .shape = Shape::Triangle,
                .volume = 0.7, .attack = 0.004, .release = 0.03});
    Finish(b, 0.85, 0.003, 0.01);
    return b;
}

// Wave 1, EXTRAMUMPEL.WAV: an extra life. Three arpeggios climbing a
// step each time, then a bright held top note that sways and fades.
Buffer ExtraLife() {
    Buffer b(11025, 3.89);
    const double runs[3][4] = {{C5, E5, G5, C6}, {D5, Fs5, A5, D6}, {E5, Gs5, B5, E6}};
    double t = 0.02;
    for (const auto& run : runs) {
        for (double hz : run) {
            AddTone(b, {.start = t, .length = 0.13, .fromHz = hz, .toHz = hz, .shape = Shape::Pulse25,
                        .volume = 0.45, .attack = 0.004, .release = 0.04, .brightness = 0.6});
            AddTone(b, {.start = t, .length = 0.13, .fromHz = hz / 2, .toHz = hz / 2, .shape = Shape::Triangle,
                        .volume = 0.35, .attack = 0.004, .release = 0.04});
            t += 0.11;
        }
        t += 0.12;
    }
    // The "ta-daa": two short notes and the long one.
    for (double hz : {C6, E6}) {
        AddTone(b, {.start = t, .length = 0.14, .fromHz = hz, .toHz = hz, .shape = Shape::Pulse25,
                    .volume = 0.45, .attack = 0.004, .release = 0.04, .brightness = 0.6});
        t += 0.15;
    }
    const double hold = 3.85 - t;
    AddTone(b, {.start = t, .length = hold, .fromHz = G6 / 2, .toHz = G6 / 2, .shape = Shape::Pulse25,
                .volume = 0.45, .attack = 0.01, .release = hold * 0.8, .sustain = 0.7,
                .vibratoHz = 6, .vibratoDepth = 0.012, .brightness = 0.5});
    AddTone(b, {.start = t, .length = hold, .fromHz = C6 / 2, .toHz = C6 / 2, .shape = Shape::Triangle,
                .volume = 0.35, .attack = 0.01, .release = hold * 0.8, .sustain = 0.7});
    AddTone(b, {.start = t, .length = hold, .fromHz = E5, .toHz = E5, .shape = Shape::Sine,
                .volume = 0.3, .attack = 0.01, .release = hold * 0.8, .sustain = 0.7, .vibratoHz = 6,
                .vibratoDepth = 0.01});
    Finish(b, 0.85, 0.003, 0.03);
    return b;
}

// Wave 2, FRUITEAT.WAV: a bonus item. A quick bright whoop upwards and
// two bell-like dings with a sparkle above them.
Buffer FruitEat() {
    Buffer b(11025, 1.05);
    AddTone(b, {.start = 0.0, .length = 0.16, .fromHz = 350, .toHz = 1800, .shape = Shape::Square,
                .volume = 0.35, .attack = 0.004, .release = 0.03, .brightness = 0.5});
    double t = 0.16;
    for (double hz : {G5 * 2, C6 * 2}) {
        AddTone(b, {.start = t, .length = 0.85 - (t - 0.16), .fromHz = hz, .toHz = hz, .shape = Shape::Sine,
                    .volume = 0.5, .attack = 0.002, .release = 0.5, .sustain = 0.3});
        AddTone(b, {.start = t, .length = 0.3, .fromHz = hz * 2.76, .toHz = hz * 2.76, .shape = Shape::Sine,
                    .volume = 0.15, .attack = 0.002, .release = 0.25});
        t += 0.12;
    }
    for (int i = 0; i < 5; ++i) {
        const double hz = 2600 + 300 * i;
        AddTone(b, {.start = 0.45 + 0.08 * i, .length = 0.08, .fromHz = hz, .toHz = hz, .shape = Shape::Sine,
                    .volume = 0.12, .attack = 0.003, .release = 0.05});
    }
    Finish(b, 0.85, 0.003, 0.02);
    return b;
}

// Wave 3, KILLED.WAV: the caught hero. A wail falls from high to low with
// a widening wobble, then two little pops as he vanishes.
Buffer Killed() {
    Buffer b(22050, 2.99);
    AddTone(b, {.start = 0.0, .length = 1.9, .fromHz = 980, .toHz = 120, .shape = Shape::Triangle,
                .volume = 0.7, .attack = 0.01, .release = 0.25, .sustain = 0.8, .vibratoHz = 7,
                .vibratoDepth = 0.05});
    AddTone(b, {.start = 0.0, .length = 1.9, .fromHz = 980, .toHz = 120, .shape = Shape::Square,
                .volume = 0.18, .attack = 0.01, .release = 0.25, .sustain = 0.8, .vibratoHz = 7,
                .vibratoDepth = 0.05, .brightness = 0.15});
    for (double at : {2.05, 2.4}) {
        AddTone(b, {.start = at, .length = 0.16, .fromHz = 300, .toHz = 1200, .shape = Shape::Triangle,
                    .volume = 0.6, .attack = 0.003, .release = 0.06});
    }
    Finish(b, 0.85, 0.003, 0.05);
    return b;
}

// Wave 4, Mumpelchomp2.wav: a second, crunchier bite (the game keeps it
// but never plays it): a falling square sweep with a crackle of noise.
Buffer ChompCrunch() {
    Buffer b(22050, 0.41);
    Noise noise(0x4D554D50u);
    AddTone(b, {.start = 0.005, .length = 0.17, .fromHz = 520, .toHz = 150, .shape = Shape::Square,
                .volume = 0.5, .attack = 0.003, .release = 0.05, .brightness = 0.25});
    AddNoise(b, noise, 0.005, 0.08, 0.35, 0.4);
    AddTone(b, {.start = 0.21, .length = 0.17, .fromHz = 180, .toHz = 430, .shape = Shape::Square,
                .volume = 0.4, .attack = 0.003, .release = 0.05, .brightness = 0.25});
    AddNoise(b, noise, 0.21, 0.06, 0.25, 0.4);
    Finish(b, 0.85, 0.003, 0.01);
    return b;
}

// Wave 5, GHOSTEAT.WAV: a frightened ghost is eaten. A sharp blip up,
// then the ghost's eyes scurry home in a fading warble.
Buffer GhostEat() {
    Buffer b(11025, 2.04);
    AddTone(b, {.start = 0.0, .length = 0.14, .fromHz = 180, .toHz = 1700, .shape = Shape::Square,
                .volume = 0.45, .attack = 0.003, .release = 0.02, .brightness = 0.5});
    double t = 0.16;
    double volume = 0.5;
    while (t < 1.95) {
        AddTone(b, {.start = t, .length = 0.08, .fromHz = 700, .toHz = 1300, .shape = Shape::Triangle,
                    .volume = volume, .attack = 0.005, .release = 0.02});
        t += 0.085;
        volume *= 0.9;
    }
    Finish(b, 0.85, 0.003, 0.03);
    return b;
}

// Wave 6, levelfertig.wav: the level is done. A brass-like fanfare: three
// quick calls and a held major chord that swells.
Buffer LevelDone() {
    Buffer b(44100, 1.78);
    double t = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (double hz : {G4, G3}) {
            AddTone(b, {.start = t, .length = 0.11, .fromHz = hz, .toHz = hz, .shape = Shape::Saw,
                        .volume = 0.35, .attack = 0.01, .release = 0.03, .brightness = 0.12});
        }
        t += 0.13;
    }
    const double hold = 1.76 - t;
    for (double hz : {C4, E4, G4, C5}) {
        AddTone(b, {.start = t, .length = hold, .fromHz = hz, .toHz = hz, .shape = Shape::Saw, .volume = 0.25,
                    .attack = 0.06, .release = 0.5, .sustain = 0.9, .vibratoHz = 5.5, .vibratoDepth = 0.006,
                    .brightness = 0.16});
    }
    Finish(b, 0.85, 0.003, 0.03);
    return b;
}

// Wave 7, entkommen.wav: the castle's alarm when the hero has escaped. A
// siren that howls up and down four times.
Buffer Escape() {
    Buffer b(22050, 2.54);
    const Tone howl = {.start = 0.0, .length = 2.54, .fromHz = 520, .toHz = 1150, .shape = Shape::Square,
                       .volume = 0.3, .attack = 0.02, .release = 0.08, .brightness = 0.2, .sweeps = 4};
    AddTone(b, howl);
    Tone pure = howl;
    pure.shape = Shape::Sine;
    pure.volume = 0.4;
    pure.brightness = 1.0;
    AddTone(b, pure);
    Finish(b, 0.8, 0.01, 0.06);
    return b;
}

}  // namespace

std::vector<Wave> AllWaves() {
    return {
        {"0.wav", 8, Chomp()},     {"1.wav", 8, ExtraLife()}, {"2.wav", 8, FruitEat()},
        {"3.wav", 16, Killed()},   {"4.wav", 8, ChompCrunch()}, {"5.wav", 8, GhostEat()},
        {"6.wav", 8, LevelDone()}, {"7.wav", 16, Escape()},
    };
}

}  // namespace sound
