// The committed MIDI files: well-formed Standard MIDI Files for General
// MIDI, each as long as the place where it plays, and the file reader
// itself on small hand-made files.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "midi_reader.h"
#include "music_cases.h"

namespace audio_test {
namespace {

std::vector<uint8_t> LoadPiece(const std::string& file) {
    return ReadFile(std::string(ZORBLIX_SOURCE_DIR) + "/data/" + file);
}

class MusicFile : public ::testing::TestWithParam<PieceCase> {};

TEST_P(MusicFile, IsAWellFormedGeneralMidiFile) {
    MidiSummary m;
    ASSERT_NO_THROW(m = ReadMidi(LoadPiece(GetParam().file)));
    EXPECT_EQ(m.format, 1);
    ASSERT_GE(m.trackEvents.size(), 3u);
    for (size_t t = 0; t < m.trackEnded.size(); ++t) EXPECT_TRUE(m.trackEnded[t]) << "track " << t;
    ASSERT_FALSE(m.tempos.empty());
    EXPECT_EQ(m.tempos.front().first, 0) << "the tempo is set at the start";

    // Every melodic channel that plays has chosen its instrument first.
    std::map<int, long> firstNote;
    for (const MidiNote& n : m.notes)
        if (!firstNote.count(n.channel) || n.tick < firstNote[n.channel]) firstNote[n.channel] = n.tick;
    EXPECT_GE(firstNote.size(), 2u) << "an arrangement, not a lone line";
    for (const auto& [channel, tick] : firstNote) {
        if (channel == 9) continue;  // the drum channel needs no program
        bool chosen = false;
        for (const auto& [c, at] : m.programs) chosen = chosen || (c == channel && at <= tick);
        EXPECT_TRUE(chosen) << "channel " << channel + 1 << " plays without a program change";
    }
}

TEST_P(MusicFile, LastsAsLongAsItsPlaceNeeds) {
    const MidiSummary m = ReadMidi(LoadPiece(GetParam().file));
    EXPECT_GE(m.seconds, GetParam().minSeconds);
    EXPECT_LE(m.seconds, GetParam().maxSeconds);
}

INSTANTIATE_TEST_SUITE_P(Pieces, MusicFile, ::testing::ValuesIn(AllPieces()),
                         [](const auto& info) { return PieceName(info.param.file); });

// Level pieces with drums keep them on channel 10, and the last levels
// run faster than the first ones.
TEST(MusicFiles, LevelsUseTheDrumChannelAndGrowFaster) {
    auto fastestTempo = [](const std::string& file) {
        const MidiSummary m = ReadMidi(LoadPiece(file));
        bool drums = false;
        for (const MidiNote& n : m.notes) drums = drums || n.channel == 9;
        EXPECT_TRUE(drums) << file;
        long fastest = 1 << 30;
        for (const auto& [tick, micros] : m.tempos) fastest = std::min(fastest, micros);
        return 60e6 / static_cast<double>(fastest);
    };
    EXPECT_GT(fastestTempo("level16.mid"), fastestTempo("level1.mid") + 60);
    EXPECT_GT(fastestTempo("level15.mid"), fastestTempo("level2.mid"));
}

// A tiny file written by hand: two notes, the second pair in running status.
std::vector<uint8_t> HandMadeFile(bool withEnd) {
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 bpm
                                  0x00, 0xC0, 0x00,                          // piano
                                  0x00, 0x90, 0x3C, 0x64,                    // C4 on
                                  0x83, 0x60, 0x3C, 0x00,                    // 480 later, off (running status)
                                  0x00, 0x3E, 0x64,                          // D4 on (running status)
                                  0x83, 0x60, 0x3E, 0x00};
    if (withEnd) {
        for (uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(b);
    }
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                                 static_cast<uint8_t>(track.size())};
    for (uint8_t b : track) file.push_back(b);
    return file;
}

TEST(MidiReader, FollowsRunningStatusAndTheTempo) {
    const MidiSummary m = ReadMidi(HandMadeFile(true));
    ASSERT_EQ(m.notes.size(), 2u);
    EXPECT_EQ(m.notes[0].key, 60);
    EXPECT_EQ(m.notes[1].key, 62);
    EXPECT_EQ(m.notes[1].tick, 480);
    EXPECT_DOUBLE_EQ(m.seconds, 1.0);  // two quarters at 120 bpm
}

TEST(MidiReader, RejectsBrokenFiles) {
    EXPECT_THROW(ReadMidi(HandMadeFile(false)), std::runtime_error);  // no end-of-track
    std::vector<uint8_t> cut = HandMadeFile(true);
    cut.resize(cut.size() - 6);
    EXPECT_THROW(ReadMidi(cut), std::runtime_error);  // chunk longer than the file
    EXPECT_THROW(ReadMidi({'M', 'T', 'h', 'x'}), std::runtime_error);
}

TEST(MidiReader, TruncatedCopyStopsWhereAskedAndLetsNotesGo) {
    const std::vector<uint8_t> whole = LoadPiece("level1.mid");
    const MidiSummary cut = ReadMidi(TruncateMidi(whole, 20.0));
    EXPECT_NEAR(cut.seconds, 20.0, 0.2);
    EXPECT_GT(cut.notes.size(), 50u);
    EXPECT_LT(cut.notes.size(), ReadMidi(whole).notes.size());
}

}  // namespace
}  // namespace audio_test
