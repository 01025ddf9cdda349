// The composer's note text: melodies, chord lines, whole pieces, and the
// MIDI file the arranger makes of them.
#include <gtest/gtest.h>

#include "arranger.h"
#include "midi_reader.h"
#include "score.h"

namespace audio_test {
namespace {

using music::ParseChords;
using music::ParseMelody;
using music::ParsePiece;
using music::ScoreError;

constexpr long Bar = 1920;  // 4/4 at 480 ticks a quarter

TEST(Melody, NotesLengthsRestsAndDots) {
    long length = 0;
    const auto notes = ParseMelody("o4 l8 c d+ e-4 r4 f8. g16", Bar, &length);
    EXPECT_EQ(length, Bar);
    ASSERT_EQ(notes.size(), 5u);
    const int keys[] = {60, 63, 63, 65, 67};
    const long starts[] = {0, 240, 480, 1440, 1800};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(notes[i].key, keys[i]) << i;
        EXPECT_EQ(notes[i].start, starts[i]) << i;
    }
    EXPECT_EQ(notes[0].length, 240 * 90 / 100);  // a little gap before the next note
    EXPECT_EQ(notes[3].length, 360 * 90 / 100);
}

TEST(Melody, TiesRepeatsAndOctaveSteps) {
    const auto tied = ParseMelody("c4&c4 d2", Bar, nullptr);
    ASSERT_EQ(tied.size(), 2u);
    EXPECT_EQ(tied[0].length, 960 * 90 / 100);

    const auto repeated = ParseMelody("o5 l8 [c <b >]3 r4", Bar, nullptr);
    ASSERT_EQ(repeated.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(repeated[i].key, i % 2 == 0 ? 72 : 71);
}

TEST(Melody, MistakesAreRefused) {
    const char* bad[] = {
        "c4 c4 c4 | c4",  // bar line in the middle of a bar
        "c4 h4",          // no such note
        "c4&d4",          // a tie between different notes
        "c7",             // a length that does not divide a whole note
        "o9 c",           // octave out of range
        "[c d",           // unclosed repeat
        "c4&",            // tie into nothing
    };
    for (const char* text : bad) EXPECT_THROW(ParseMelody(text, Bar, nullptr), ScoreError) << text;
}

TEST(Chords, BarsShareOutTheirChords) {
    long length = 0;
    const auto chords = ParseChords("C | Am . F G7 | N.C. | F#m/C# |", Bar, &length);
    EXPECT_EQ(length, 4 * Bar);
    ASSERT_EQ(chords.size(), 6u);
    EXPECT_EQ(chords[1].root, 9);
    EXPECT_EQ(chords[1].length, 960);
    EXPECT_EQ(chords[3].start, Bar + 1440);
    EXPECT_EQ(chords[3].intervals, (std::vector<int>{0, 4, 7, 10}));
    EXPECT_TRUE(chords[4].none);
    EXPECT_EQ(chords[5].root, 6);
    EXPECT_EQ(chords[5].bass, 1);
    for (const char* text : {"H7", "Cxyz", ". C", "C C C C C C C"}) EXPECT_THROW(ParseChords(text, Bar, nullptr), ScoreError) << text;
}

const char* const TinyPiece = R"(
# two bars of C with a generated bass and drums
tempo 120
meter 4/4
track lead  ch 1 prog 73
track bass  ch 2 prog 33
track drums ch 10
section a
chords C | G7 |
lead   o5 c1 | d1 |
form
  bass=two drums=rock a
)";

TEST(Piece, ArrangedIntoAPlayableFile) {
    const MidiSummary m = ReadMidi(music::ArrangePiece(ParsePiece("tiny.mid", TinyPiece)));
    EXPECT_EQ(m.trackEvents.size(), 4u);  // conductor and three instruments
    EXPECT_DOUBLE_EQ(m.seconds, 4.0);     // two bars at 120 bpm
    int lead = 0, bassOnC = 0, drums = 0;
    for (const MidiNote& n : m.notes) {
        lead += n.channel == 0;
        bassOnC += n.channel == 1 && n.tick == 0 && n.key == 36;
        drums += n.channel == 9;
    }
    EXPECT_EQ(lead, 2);
    EXPECT_EQ(bassOnC, 1);  // the bass starts on the chord's root
    EXPECT_GT(drums, 8);
}

TEST(Piece, MistakesNameTheirLine) {
    struct Case {
        std::string change, from, to, line;
    };
    const Case cases[] = {
        {"a voice too short", "lead   o5 c1 | d1 |", "lead   o5 c1 |", "line 8"},
        {"an unknown section", "bass=two drums=rock a", "bass=two b", "line 12"},
        {"an unknown setting", "bass=two drums=rock a", "loud=2 a", "line 12"},
        {"an unknown word", "meter 4/4", "metre 4/4", "line 4"},
    };
    for (const Case& c : cases) {
        std::string text = TinyPiece;
        text.replace(text.find(c.from), c.from.size(), c.to);
        try {
            ParsePiece("tiny.mid", text);
            ADD_FAILURE() << c.change << " was accepted";
        } catch (const ScoreError& e) {
            EXPECT_NE(std::string(e.what()).find("tiny.mid " + c.line), std::string::npos) << c.change << ": " << e.what();
        }
    }
    // A pattern that the pattern book does not know is found when arranging.
    std::string text = TinyPiece;
    text.replace(text.find("drums=rock"), 10, "drums=polka2");
    try {
        music::ArrangePiece(ParsePiece("tiny.mid", text));
        ADD_FAILURE() << "an unknown drum pattern was accepted";
    } catch (const ScoreError& e) {
        EXPECT_NE(std::string(e.what()).find("tiny.mid line 12: no drum pattern named 'polka2'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace audio_test
