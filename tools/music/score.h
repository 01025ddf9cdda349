// A piece as the composer reads it from its note text: tracks, sections
// (melodies written in a music-macro notation, chord symbols per bar) and
// the form that strings sections together with the accompaniment styles.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace music {

struct NoteData {
    long start = 0;   // ticks from the start of its section
    long length = 0;  // sounding length in ticks
    int key = 60;     // MIDI key, 60 = middle C
    int velocity = 96;
};

struct ChordData {
    long start = 0;
    long length = 0;
    bool none = false;           // "N.C.": the accompaniment rests
    int root = 0;                // pitch class 0..11
    int bass = 0;                // pitch class of the bass note (slash chords)
    std::vector<int> intervals;  // semitones above the root, first is 0
};

struct SectionData {
    std::string name;
    int line = 0;
    long length = 0;
    std::map<std::string, std::vector<NoteData>> voices;  // by track name
    std::vector<ChordData> chords;
};

struct TrackData {
    std::string name;
    int channel = 0;   // 0-based; 9 is the drum channel
    int program = 0;
    int volume = 100;
    int pan = 64;
};

// Settings in force for one pass through a section. A setting written in
// the form holds for every later pass until it is changed.
struct PassData {
    std::string section;
    int line = 0;
    int key = 0;                           // transposition in semitones
    std::string drums, bass, comp;         // pattern names, "off" for none
    std::map<std::string, int> programs;   // program of each track
    std::map<std::string, int> loudness;   // velocity in percent by track
    std::map<std::string, bool> muted;     // by track name
    int doubleOffset = 0;                  // "doubling": the "double" track plays the lead this far away
    bool doubled = false;
    double tempo = 120;                    // at the start of the pass
    double rampTo = 0;                     // tempo glides to this across the pass (0 = none)
    bool fills = true;                     // drum fill in the pass's last bar
    bool crash = true;                     // cymbal on the pass's first beat
};

struct PieceData {
    std::string file;
    int meterTop = 4, meterBottom = 4;
    long barTicks = 1920;
    std::vector<TrackData> tracks;
    std::vector<SectionData> sections;
    std::vector<PassData> form;
    long tail = 0;  // ticks of ringing out after the last pass
};

struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the note text of one piece. Throws ScoreError naming the piece and
// the line for every mistake: unknown words, bad notes, bar lines that do
// not fall on a bar, sections whose voices differ in length.
PieceData ParsePiece(const std::string& file, const std::string& text);

// One melody line of the macro notation (o4 l8 c d e4 ...), starting at
// tick 0. `barTicks` is used to check the bar lines "|".
std::vector<NoteData> ParseMelody(const std::string& text, long barTicks, long* length);

// One chord line ("C | Am . F G7 |"), bar by bar.
std::vector<ChordData> ParseChords(const std::string& text, long barTicks, long* length);

}  // namespace music
