// A careful reader of Standard MIDI Files for the tests: it checks the
// chunks and every event, follows running status, applies the tempo map,
// and can cut a piece short for a quick render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

struct MidiNote {
    int track, channel, key, velocity;
    long tick;
};

struct MidiSummary {
    int format = 0;
    int division = 0;
    std::vector<int> trackEvents;         // events per track
    std::vector<bool> trackEnded;         // last event of each track is end-of-track
    std::vector<MidiNote> notes;          // note-ons with velocity above 0
    std::vector<std::pair<int, long>> programs;  // (channel, tick) of each program change
    std::vector<std::pair<long, long>> tempos;   // (tick, microseconds per quarter)
    long lastTick = 0;                    // tick of the latest end-of-track
    double seconds = 0;                   // that tick in seconds, tempo map applied
};

// Throws std::runtime_error with a reason for anything malformed.
MidiSummary ReadMidi(const std::vector<uint8_t>& bytes);

// Seconds at `tick` under the tempo map (120 bpm until the first tempo).
double SecondsAt(const MidiSummary& m, long tick);

// A copy of the file holding only the events of the first `seconds`, each
// track closed with an end-of-track there; notes still sounding are let go.
std::vector<uint8_t> TruncateMidi(const std::vector<uint8_t>& bytes, double seconds);

std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace audio_test
