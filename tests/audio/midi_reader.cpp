/*
 * Turns the bytes of a MIDI file into one event list per track, then either sums them up or writes
 * a shortened copy. ReadMidi and TruncateMidi both go through ReadTracks, which reads with a
 * bounded Cursor and expands running status, so later code can take byte 0 of an event as its
 * status. SecondsAt turns ticks into seconds and needs the tempo list in tick order; ReadMidi
 * sorts it first, and TruncateMidi uses that summary to find its cut tick. Structural errors are
 * thrown as std::runtime_error.
 */
#include "midi_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace audio_test {

namespace {

// Reads forward through b, which it only references, so the vector must outlive it. end may lie
// before the end of the vector, which keeps a track's reads inside its own chunk.
struct Cursor {
    const std::vector<uint8_t>& b;
    size_t pos;
    size_t end;

    uint8_t Byte() {
        if (pos >= end) throw std::runtime_error("data runs past the end of its chunk");
        return b[pos++];
    }
    uint32_t Big(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
        return v;
    }
    // Seven bits per byte, highest group first, with the top bit meaning that more follows: 0x83
    // 0x60 gives (3 << 7) | 0x60 = 480.
    uint32_t VarLen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = Byte();
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        throw std::runtime_error("variable-length number longer than 4 bytes");
    }
};

// One raw event with its absolute tick, as read from a track.
struct RawEvent {
    long tick;
    std::vector<uint8_t> bytes;  // full status byte included, metas as FF type len data
};

std::vector<std::vector<RawEvent>> ReadTracks(const std::vector<uint8_t>& bytes, int* format, int* division) {
    if (bytes.size() < 14 || std::string(bytes.begin(), bytes.begin() + 4) != "MThd") throw std::runtime_error("no MThd header");
    Cursor head{bytes, 4, bytes.size()};
    const uint32_t headLength = head.Big(4);
    if (headLength < 6) throw std::runtime_error("header chunk too short");
    *format = static_cast<int>(head.Big(2));
    const uint32_t trackCount = head.Big(2);
    *division = static_cast<int>(head.Big(2));
    if (*format > 2) throw std::runtime_error("unknown format");
    // The top bit marks SMPTE frame timing, which has no ticks per quarter. SecondsAt divides by
    // this value, so zero must be refused too.
    if (*division <= 0 || (*division & 0x8000)) throw std::runtime_error("only ticks per quarter are supported");
    // Uses the stated header length rather than a fixed 6, so extra header bytes are skipped.
    size_t pos = 8 + headLength;

    std::vector<std::vector<RawEvent>> tracks;
    for (uint32_t t = 0; t < trackCount; ++t) {
        if (pos + 8 > bytes.size()) throw std::runtime_error("missing track chunk");
        if (std::string(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos) + 4) != "MTrk")
            throw std::runtime_error("expected MTrk");
        Cursor len{bytes, pos + 4, bytes.size()};
        const uint32_t length = len.Big(4);
        // Must come before the track cursor is made, because Byte checks only against end and not
        // against the size of the vector.
        if (pos + 8 + length > bytes.size()) throw std::runtime_error("track chunk longer than the file");
        Cursor c{bytes, pos + 8, pos + 8 + length};
        std::vector<RawEvent> events;
        long tick = 0;
        uint8_t running = 0;
        bool ended = false;
        while (c.pos < c.end) {
            if (ended) throw std::runtime_error("events after end-of-track");
            // Deltas add up to an absolute tick, so events within a track stay in time order.
            tick += c.VarLen();
            uint8_t status = c.Byte();
            RawEvent e{tick, {}};
            if (status == 0xFF) {
                const uint8_t type = c.Byte();
                const uint32_t n = c.VarLen();
                // The length is not stored: data starts at index 2, and TruncateMidi works the
                // length out again from the size.
                e.bytes = {0xFF, type};
                for (uint32_t i = 0; i < n; ++i) e.bytes.push_back(c.Byte());
                if (type == 0x2F) ended = true;
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                const uint32_t n = c.VarLen();
                e.bytes = {status};
                for (uint32_t i = 0; i < n; ++i) e.bytes.push_back(c.Byte());
                running = 0;
            } else {
                std::vector<uint8_t> data;
                // After 0x90 0x3C 0x64, the bytes 0x3C 0x00 following the next delta are read as
                // 0x90 0x3C 0x00, since 0x3C is below 0x80.
                if (status < 0x80) {  // running status: this byte is the first data byte
                    if (running == 0) throw std::runtime_error("running status without a status before it");
                    data.push_back(status);
                    status = running;
                } else {
                    running = status;
                }
                const int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte; the other channel
                // messages carry two.
                const size_t need = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
                while (data.size() < need) data.push_back(c.Byte());
                for (uint8_t d : data)
                    if (d & 0x80) throw std::runtime_error("data byte with the top bit set");
                e.bytes = {status};
                e.bytes.insert(e.bytes.end(), data.begin(), data.end());
            }
            events.push_back(e);
        }
        if (!ended) throw std::runtime_error("track " + std::to_string(t) + " has no end-of-track");
        tracks.push_back(events);
        pos += 8 + length;
    }
    return tracks;
}

// The inverse of VarLen. Groups are collected lowest first and written in reverse, so 480 becomes
// 0x83 0x60; the do-while makes zero still yield one byte.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

void PutBig(std::vector<uint8_t>& out, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Adds up each stretch at its own tempo. With 480 ticks per quarter, 500000 at tick 0 and 250000
// at tick 480, tick 960 falls at 0.5 + 0.25 = 0.75 s. A tempo set exactly at the asked tick has no
// effect yet.
double SecondsAt(const MidiSummary& m, long tick) {
    double seconds = 0;
    long at = 0;
    long micros = 500000;
    for (const auto& [t, us] : m.tempos) {
        if (t >= tick) break;
        seconds += static_cast<double>(t - at) * micros / 1e6 / m.division;
        at = t;
        micros = us;
    }
    return seconds + static_cast<double>(tick - at) * micros / 1e6 / m.division;
}

MidiSummary ReadMidi(const std::vector<uint8_t>& bytes) {
    MidiSummary m;
    const auto tracks = ReadTracks(bytes, &m.format, &m.division);
    for (size_t t = 0; t < tracks.size(); ++t) {
        m.trackEvents.push_back(static_cast<int>(tracks[t].size()));
        m.trackEnded.push_back(!tracks[t].empty() && tracks[t].back().bytes[0] == 0xFF && tracks[t].back().bytes[1] == 0x2F);
        for (const RawEvent& e : tracks[t]) {
            const uint8_t s = e.bytes[0];
            if (s == 0xFF && e.bytes[1] == 0x51) {
                if (e.bytes.size() != 5) throw std::runtime_error("tempo meta of the wrong length");
                // The three data bytes are big-endian: 07 A1 20 is 500000 microseconds per
                // quarter.
                m.tempos.push_back({e.tick, (e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4]});
            } else if (s == 0xFF && e.bytes[1] == 0x2F) {
                m.lastTick = std::max(m.lastTick, e.tick);
            } else if ((s & 0xF0) == 0x90 && e.bytes[2] > 0) {
                m.notes.push_back({static_cast<int>(t), s & 0x0F, e.bytes[1], e.bytes[2], e.tick});
            } else if ((s & 0xF0) == 0xC0) {
                m.programs.push_back({s & 0x0F, e.tick});
            }
        }
    }
    // Tempos were gathered track by track, so their ticks can be out of order, and SecondsAt stops
    // at the first one at or past its tick. This must stay ahead of the call below.
    std::stable_sort(m.tempos.begin(), m.tempos.end());
    m.seconds = SecondsAt(m, m.lastTick);
    return m;
}

std::vector<uint8_t> TruncateMidi(const std::vector<uint8_t>& bytes, double seconds) {
    int format = 0, division = 0;
    const auto tracks = ReadTracks(bytes, &format, &division);
    MidiSummary timing = ReadMidi(bytes);
    long cut = 0;
    while (SecondsAt(timing, cut) < seconds) cut += division / 4;

    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBig(out, 6, 4);
    PutBig(out, static_cast<uint32_t>(format), 2);
    PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBig(out, static_cast<uint32_t>(division), 2);
    for (const auto& events : tracks) {
        std::vector<uint8_t> body;
        long now = 0;
        // A count rather than a flag, because the same key may be struck again before its release;
        // each strike then gets its own note-off at the cut.
        std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> count
        for (const RawEvent& e : events) {
            // The old end-of-track is dropped as well, since a new one is written below; a track
            // that ended early is thereby extended to the cut.
            if (e.tick >= cut || (e.bytes[0] == 0xFF && e.bytes[1] == 0x2F)) break;
            const uint8_t s = e.bytes[0];
            if ((s & 0xF0) == 0x90 && e.bytes[2] > 0) ++sounding[{s & 0x0F, e.bytes[1]}];
            // The check above zero keeps a stray note-off from making the count negative.
            if (((s & 0xF0) == 0x80 || ((s & 0xF0) == 0x90 && e.bytes[2] == 0)) && sounding[{s & 0x0F, e.bytes[1]}] > 0)
                --sounding[{s & 0x0F, e.bytes[1]}];
            // Deltas are rebuilt from absolute ticks, so now must follow every event written.
            PutVarLen(body, static_cast<uint32_t>(e.tick - now));
            now = e.tick;
            if (s == 0xFF) {
                body.push_back(0xFF);
                body.push_back(e.bytes[1]);
                PutVarLen(body, static_cast<uint32_t>(e.bytes.size() - 2));
                body.insert(body.end(), e.bytes.begin() + 2, e.bytes.end());
            } else if (s == 0xF0 || s == 0xF7) {
                body.push_back(s);
                PutVarLen(body, static_cast<uint32_t>(e.bytes.size() - 1));
                body.insert(body.end(), e.bytes.begin() + 1, e.bytes.end());
            } else {
                // The status byte is written out each time, so the copy uses no running status.
                body.insert(body.end(), e.bytes.begin(), e.bytes.end());
            }
        }
        for (const auto& [note, count] : sounding) {
            for (int i = 0; i < count; ++i) {
                // Only the first release carries the wait up to the cut; now then equals cut, and
                // the rest follow with delta zero.
                PutVarLen(body, static_cast<uint32_t>(cut - now));
                now = cut;
                body.insert(body.end(), {static_cast<uint8_t>(0x80 | note.first), static_cast<uint8_t>(note.second), 0});
            }
        }
        PutVarLen(body, static_cast<uint32_t>(std::max(cut, now) - now));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk length precedes the data, which is why the track is built in body first.
        PutBig(out, static_cast<uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace audio_test
