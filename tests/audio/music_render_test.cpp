// Every piece played through FluidSynth with the game's General MIDI
// SoundFont: the first 20 seconds of each must make sound, and not so much
// that the render clips.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "midi_reader.h"
#include "music_cases.h"
#include "temp_folder.h"
#include "wave_reader.h"

namespace audio_test {
namespace {

class MusicRender : public ::testing::TestWithParam<PieceCase> {};

TEST_P(MusicRender, FirstSecondsSoundAndDoNotClip) {
    const std::string file = GetParam().file;
    TempFolder folder("render-" + PieceName(file));
    const auto mid = folder.path / "start.mid";
    // The block closes the stream, flushing the file to disk before the synthesizer opens it.
    const auto wav = folder.path / "start.wav";
    {
        const std::vector<uint8_t> start =
            TruncateMidi(ReadFile(std::string(ZORBLIX_SOURCE_DIR) + "/data/" + file), 20.0);
        std::ofstream out(mid, std::ios::binary);
        out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
    }
    // No MIDI input and no shell (-ni), so the command ends by itself; -F renders to a file
    // instead of a sound device. The gain of 1 directly affects both level checks below.
    const std::string command = std::string(ZORBLIX_FLUIDSYNTH) + " -ni -g 1 -F " + Quoted(wav) + " -r 22050 " +
                                ZORBLIX_SOUNDFONT + " " + Quoted(mid) + " > /dev/null 2>&1";
    ASSERT_EQ(RunCommand(command), 0) << "could not render with: " << command;
    const WaveData w = ReadWave(ReadFile(wav.string()));
    // An assertion that stops the test, so the level figures are not taken from a render that came
    // out too short.
    ASSERT_GT(w.samples.size(), static_cast<size_t>(w.rate) * 10);

    // A double, because squares near 32767 * 32767 would overflow a 32-bit int at the third one.
    double sum = 0;
    size_t clipped = 0;
    for (int v : w.raw) {
        sum += static_cast<double>(v) * v;
        if (std::abs(v) >= 32767) ++clipped;
    }
    // Scaled so that 1.0 is 16-bit full scale; the 0.02 limit is a raw level of about 655.
    const double rms = std::sqrt(sum / static_cast<double>(w.raw.size())) / 32768.0;
    EXPECT_GT(rms, 0.02) << file << " is nearly silent";
    // Allows fewer than one value in 2000 at the limit, so a few isolated peaks pass.
    EXPECT_LT(static_cast<double>(clipped) / static_cast<double>(w.raw.size()), 0.0005) << file << " clips";
}

INSTANTIATE_TEST_SUITE_P(Pieces, MusicRender, ::testing::ValuesIn(AllPieces()),
                         [](const auto& info) { return PieceName(info.param.file); });

}  // namespace
}  // namespace audio_test
