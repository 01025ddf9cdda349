// Standard MIDI File writer: format 1, one conductor track plus one track
// per instrument. Events are collected with absolute ticks and sorted when
// the file is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

inline constexpr int TicksPerQuarter = 480;

struct MidiEvent {
    long tick = 0;
    int order = 0;                  // ties at one tick: lower first (note-offs before note-ons)
    std::vector<uint8_t> bytes;     // status byte and data, or FF type len data for metas
};

struct MidiTrack {
    std::string name;
    std::vector<MidiEvent> events;

    void Add(long tick, int order, std::vector<uint8_t> bytes);
    void NoteOn(long tick, int channel, int key, int velocity);
    void NoteOff(long tick, int channel, int key);
    void Program(long tick, int channel, int program);
    void Control(long tick, int channel, int controller, int value);
    void Tempo(long tick, double bpm);
    void TimeSignature(long tick, int numerator, int denominator);
};

// The whole file as bytes. Every track gets its name first and its
// end-of-track at `endTick` (or after its last event, if that is later).
std::vector<uint8_t> WriteMidiFile(const std::vector<MidiTrack>& tracks, long endTick);

}  // namespace music
