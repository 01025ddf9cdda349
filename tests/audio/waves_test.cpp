// The eight committed waves: the format the sound list expects, their
// lengths, clean starts and ends, and the shape that makes each one what
// it marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "midi_reader.h"
#include "wave_reader.h"

namespace audio_test {
namespace {

struct WaveCase {
    int number;
    int rate;
    int bits;
    double seconds;
};

const WaveCase Waves[] = {
    {0, 11025, 8, 0.30},  {1, 11025, 8, 3.89},  {2, 11025, 8, 1.05},  {3, 22050, 16, 2.99},
    {4, 22050, 8, 0.41},  {5, 11025, 8, 2.04},  {6, 44100, 8, 1.78},  {7, 22050, 16, 2.54},
};

void PrintTo(const WaveCase& c, std::ostream* out) { *out << c.number << ".wav"; }

WaveData Load(int number) {
    return ReadWave(ReadFile(std::string(ZORBLIX_SOURCE_DIR) + "/assets/waves/" + std::to_string(number) + ".wav"));
}

double Rms(const std::vector<double>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

// Sign changes per second in a stretch: rises and falls with the pitch.
double CrossingsPerSecond(const WaveData& w, double from, double to) {
    const size_t a = static_cast<size_t>(from * w.rate), b = static_cast<size_t>(to * w.rate);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++crossings;
    return crossings / (to - from);
}

class WaveFile : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFile, HasTheSoundListFormatAndLength) {
    const WaveCase c = GetParam();
    const WaveData w = Load(c.number);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, c.rate);
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.blockAlign, c.bits / 8);
    EXPECT_EQ(w.byteRate, c.rate * c.bits / 8);
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_NEAR(seconds, c.seconds, c.seconds * 0.02);
}

TEST_P(WaveFile, StartsAndEndsInSilenceWithoutAClick) {
    const WaveCase c = GetParam();
    const WaveData w = Load(c.number);
    ASSERT_GT(w.raw.size(), 100u);
    const int silence = c.bits == 8 ? 128 : 0;
    EXPECT_EQ(w.raw.front(), silence);
    EXPECT_EQ(w.raw.back(), silence);
    // The first and last millisecond only fade in and out.
    const size_t ms = static_cast<size_t>(w.rate / 1000);
    EXPECT_LT(Rms(w.samples, 0, ms), 0.1);
    EXPECT_LT(Rms(w.samples, w.samples.size() - ms, w.samples.size()), 0.1);
}

TEST_P(WaveFile, IsAudibleAndNotClipped) {
    const WaveData w = Load(GetParam().number);
    EXPECT_GT(Rms(w.samples, 0, w.samples.size()), 0.1);
    double peak = 0;
    for (double s : w.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.95);
}

INSTANTIATE_TEST_SUITE_P(SoundList, WaveFile, ::testing::ValuesIn(Waves),
                         [](const auto& info) { return "Wave" + std::to_string(info.param.number); });

// The caught hero's wail falls: its pitch at the start is well above its
// pitch near the end of the wail.
TEST(WaveShape, CaughtHeroWailFalls) {
    const WaveData w = Load(3);
    EXPECT_GT(CrossingsPerSecond(w, 0.05, 0.35), 3 * CrossingsPerSecond(w, 1.4, 1.7));
}

// The escape siren howls up and down: in each of its cycles the pitch
// climbs and comes back.
TEST(WaveShape, EscapeSirenRisesAndFalls) {
    const WaveData w = Load(7);
    for (double cycle = 0.0; cycle < 2.4; cycle += 0.625) {
        const double low = CrossingsPerSecond(w, cycle + 0.03, cycle + 0.1);
        const double high = CrossingsPerSecond(w, cycle + 0.28, cycle + 0.35);
        EXPECT_GT(high, 1.6 * low) << "cycle at " << cycle << " s";
    }
}

// The extra-life jingle climbs: each run of four notes ends higher than it
// began.
TEST(WaveShape, ExtraLifeJingleClimbs) {
    const WaveData w = Load(1);
    EXPECT_GT(CrossingsPerSecond(w, 0.36, 0.44), 1.5 * CrossingsPerSecond(w, 0.03, 0.11));
}

}  // namespace
}  // namespace audio_test
