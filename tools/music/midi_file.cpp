/*
 * Collects MIDI messages per track and turns them into the bytes of a Standard MIDI File. The
 * MidiTrack methods encode a message at once and store it with its absolute tick and a rank for
 * ties, so callers may add events in any time order. WriteMidiFile then sorts each track, replaces
 * ticks by distances from the event before, drops repeated status bytes and puts the chunk headers
 * in front.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>

namespace music {

namespace {

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte:
// 480 becomes 0x83 0x60. Zero still gives one byte. The buffer of five groups limits the value to
// 35 bits.
void PutVarLen(std::vector<uint8_t>& out, unsigned long value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// Writes the lowest `bytes` bytes of the value, most significant first, as MIDI chunk headers
// need.
void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Data bytes must keep the top bit clear, or a player would read them as status bytes.
uint8_t Clamp7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

// The ranks used are 0 for note-offs, 1 for settings and metas, and 2 for note-ons.
void MidiTrack::Add(long tick, int order, std::vector<uint8_t> bytes) {
    events.push_back({tick, order, std::move(bytes)});
}

void MidiTrack::NoteOn(long tick, int channel, int key, int velocity) {
    // The velocity is at least 1 here because 0 would end the note instead of starting it.
    Add(tick, 2, {static_cast<uint8_t>(0x90 | channel), Clamp7(key), Clamp7(std::max(1, velocity))});
}

// A note-on of velocity 0 ends the note: with running status a run of
// notes costs two bytes a note.
void MidiTrack::NoteOff(long tick, int channel, int key) {
    // Rank 0 lets a key end before it is struck again at the same tick; the other way round the
    // new note would be cut off at once.
    Add(tick, 0, {static_cast<uint8_t>(0x90 | channel), Clamp7(key), 0});
}

void MidiTrack::Program(long tick, int channel, int program) {
    Add(tick, 1, {static_cast<uint8_t>(0xC0 | channel), Clamp7(program)});
}

void MidiTrack::Control(long tick, int channel, int controller, int value) {
    Add(tick, 1, {static_cast<uint8_t>(0xB0 | channel), Clamp7(controller), Clamp7(value)});
}

void MidiTrack::Tempo(long tick, double bpm) {
    // The file stores microseconds per quarter note in three bytes: 120 bpm gives 500000, written
    // as 07 A1 20. The tempo must be above zero.
    const auto micros = static_cast<uint32_t>(std::lround(60000000.0 / bpm));
    Add(tick, 1, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16),
                  static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)});
}

void MidiTrack::TimeSignature(long tick, int numerator, int denominator) {
    // The meter's lower number is stored as a power of two, so 8 is written as 3.
    uint8_t power = 0;
    while ((1 << power) < denominator) ++power;
    // The last two bytes mean 24 MIDI clocks per metronome click and 8 thirty-second notes per
    // quarter.
    Add(tick, 1, {0xFF, 0x58, 0x04, static_cast<uint8_t>(numerator), power, 24, 8});
}

std::vector<uint8_t> WriteMidiFile(const std::vector<MidiTrack>& tracks, long endTick) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBig(out, 6, 4);
    PutBig(out, 1, 2);  // format 1
    PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBig(out, TicksPerQuarter, 2);

    for (const MidiTrack& track : tracks) {
        // Sorts a copy, since the caller's tracks are const.
        std::vector<MidiEvent> events = track.events;
        // The sort must be stable: events of equal tick and rank keep the order in which they were
        // added, so a bank select stays ahead of the program change it belongs to.
        std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> body;
        body.push_back(0);  // delta of the name
        body.push_back(0xFF);
        body.push_back(0x03);
        PutVarLen(body, track.name.size());
        body.insert(body.end(), track.name.begin(), track.name.end());

        long now = 0;
        uint8_t runningStatus = 0;
        for (const MidiEvent& e : events) {
            // The distance is never negative for ticks from 0 up, because the events are sorted
            // and `now` starts at 0.
            PutVarLen(body, static_cast<unsigned long>(e.tick - now));
            now = e.tick;
            const uint8_t status = e.bytes[0];
            if (status >= 0xF0) {
                runningStatus = 0;  // metas and sysex cancel running status
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            } else if (status == runningStatus) {
                // With the same status as the event before, only the data bytes are written.
                // Note-offs share the note-on status, so runs of notes benefit most.
                body.insert(body.end(), e.bytes.begin() + 1, e.bytes.end());
            } else {
                runningStatus = status;
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            }
        }
        // Taking the later of the two ticks keeps the distance from going negative when an event
        // lies beyond endTick.
        PutVarLen(body, static_cast<unsigned long>(std::max(endTick, now) - now));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});

        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk header needs the length of the body, so the track is built apart and appended
        // afterwards.
        PutBig(out, static_cast<uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace music
