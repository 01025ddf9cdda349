/*
 * Lays a parsed piece out on one absolute tick line and hands the finished tracks to
 * WriteMidiFile. ArrangePiece sets up the tracks, then takes the passes of the form in order:
 * tempo and instrument changes first, then the written voices, then bass, comp and drums made from
 * patterns where the section writes none. Bass and comp go through WalkFigure, which asks ChordAt
 * what stands at each sounding step, while drums follow the bars alone. Notes from all these
 * sources end in Arrangement::Note, which applies the loudness of the pass. The running tick and
 * the last programs and tempo sent carry over from one pass to the next.
 */
#include "arranger.h"

#include <algorithm>

#include "midi_file.h"
#include "patterns.h"

namespace music {

namespace {

// Channels are counted from 0 here, so this is General MIDI channel 10, where the key picks a
// percussion instrument instead of a pitch.
constexpr int DrumChannel = 9;

// Every track's volume is taken down to this share: the fullest passes of
// the fastest levels then stay clear of clipping in a General MIDI synth
// played at full gain.
constexpr int MasterPercent = 88;

// Working state of one ArrangePiece call. It only refers to the piece, so the piece must outlive
// it.
struct Arrangement {
    const PieceData& piece;
    std::vector<MidiTrack> tracks;  // 0 is the conductor, then one per piece track

    // Position in piece.tracks, which is one less than the position in `tracks` because of the
    // conductor. Returns -1 for an unknown name, so ask Plays first before using the result as a
    // subscript.
    int Index(const std::string& name) const {
        for (size_t i = 0; i < piece.tracks.size(); ++i)
            if (piece.tracks[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Adds one note as an on/off pair. A key outside 0 to 127 is moved by whole octaves, so it
    // keeps its pitch class: 130 becomes 118.
    void Note(int track, long tick, long length, int key, int velocity, const PassData& pass) {
        const TrackData& t = piece.tracks[track];
        const auto loud = pass.loudness.find(t.name);
        const int percent = loud == pass.loudness.end() ? 100 : loud->second;
        // A velocity of 90 at 50 percent gives 45. The lower limit is 1 because a note-on with
        // velocity 0 would mean note-off.
        velocity = std::clamp(velocity * percent / 100, 1, 127);
        while (key < 0) key += 12;
        while (key > 127) key -= 12;
        tracks[track + 1].NoteOn(tick, t.channel, key, velocity);
        // At least one tick long: at equal ticks note-offs are sorted before note-ons, so the off
        // of a zero-length note would come first and leave the note sounding.
        tracks[track + 1].NoteOff(tick + std::max<long>(1, length), t.channel, key);
    }

    // True if the piece has such a track and the pass does not mute it. A name missing from
    // `muted` counts as not muted.
    bool Plays(const PassData& pass, const std::string& name) const {
        const auto m = pass.muted.find(name);
        return Index(name) >= 0 && (m == pass.muted.end() || !m->second);
    }
};

// The chord covering a tick, its end excluded, so at a change the new chord already counts. Null
// in a gap or where the score marks no chord; bass and comp patterns are silent there.
const ChordData* ChordAt(const SectionData& section, long tick) {
    for (const ChordData& c : section.chords)
        if (tick >= c.start && tick < c.start + c.length) return c.none ? nullptr : &c;
    return nullptr;
}

// Where a pitch class lands between `low` and `low` + 11.
int Place(int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }

// Length of one step when the figure fills exactly one bar: 16 steps in a bar of 1920 ticks are
// 120 ticks each. A remainder is refused, since the rounded steps would drift away from the bar
// lines.
long StepTicks(const PieceData& piece, const std::string& figure, const std::string& name) {
    const long steps = static_cast<long>(figure.size());
    // The test for zero steps must come first, as it keeps the remainder from dividing by zero.
    if (steps == 0 || piece.barTicks % steps != 0) {
        throw ScoreError("pattern " + name + " of " + std::to_string(steps) + " steps does not fit its bar");
    }
    return piece.barTicks / steps;
}

// How many steps a sign lasts: itself and the holds "-" after it in the bar.
long HeldSteps(const std::string& figure, size_t step) {
    // In "1--5--" step 0 gives 3. The count stops at the end of the figure, so a hold does not run
    // on into the next bar.
    long n = 1;
    while (step + n < figure.size() && figure[step + n] == '-') ++n;
    return n;
}

// The returned reference points into the book. That is fine for ThePatternBook, which lives until
// the program ends.
const std::string& Figure(const std::map<std::string, std::string>& book, const std::string& name) {
    const auto found = book.find(name);
    if (found == book.end()) throw ScoreError("no pattern named '" + name + "'");
    return found->second;
}

// Walks a pattern over every bar of a section and calls play(sign, step,
// tick, chord) for each sign that sounds where a chord stands.
template <typename Play>
void WalkFigure(const Arrangement& a, const SectionData& section, const std::string& figure, long step, Play play) {
    // Counts bars by their start, so a last bar that the section only partly fills is walked too;
    // steps beyond the chords stay silent.
    for (long bar = 0; bar * a.piece.barTicks < section.length; ++bar) {
        for (size_t s = 0; s < figure.size(); ++s) {
            const char sign = figure[s];
            // A "-" makes no note of its own: HeldSteps has already counted it into the sign
            // before it.
            if (sign == '-' || sign == '.') continue;
            const long tick = bar * a.piece.barTicks + static_cast<long>(s) * step;
            // The chord is looked up at each step, so a change in the middle of a bar takes effect
            // at the next sign. A note already held keeps the chord it began with.
            const ChordData* chord = ChordAt(section, tick);
            if (chord) play(sign, s, tick, *chord);
        }
    }
}

// Plays the bass pattern of the pass under the section's chords. `at` is the tick where the pass
// starts; ticks from WalkFigure count from the start of the section.
void PlayBass(Arrangement& a, const SectionData& section, const PassData& pass, long at) {
    const std::string& figure = Figure(ThePatternBook().bass, pass.bass);
    const long step = StepTicks(a.piece, figure, pass.bass);
    const int track = a.Index("bass");
    WalkFigure(a, section, figure, step, [&](char sign, size_t s, long tick, const ChordData& chord) {
        // The transposed root lands in 36 to 47: pitch class 7 with key 2 gives 9, which is placed
        // at 45. Adding the key before placing keeps the bass in this octave for every
        // transposition.
        const int root = Place(chord.root + pass.key, 36);
        const auto& iv = chord.intervals;
        // Chords with few tones still answer all signs: without a second interval the third is 4
        // semitones, and without a third interval the fifth is the second one, or 7 semitones if
        // that is missing too.
        const int third = iv.size() > 1 ? iv[1] : 4;
        const int fifth = iv.size() > 2 ? iv[2] : (iv.size() > 1 ? iv[1] : 7);
        int key = root;
        switch (sign) {
            // Takes the chord's own bass note, which may differ from the root; the other signs
            // count from the root.
            case '1': key = Place(chord.bass + pass.key, 36); break;
            case '3': key = root + third; break;
            case '5': key = root + fifth; break;
            case '7': key = root + (iv.size() > 3 ? iv[3] : 12); break;
            case '8': key = root + 12; break;
            case '2': key = root + 2; break;
            case '6': key = root + 9; break;
            // With the root at 36 and a fifth of 7 this is key 31, the only sign that can go below
            // the placed root's octave by design of its -12.
            case 'L': key = root + fifth - 12; break;
            default: throw ScoreError("bad sign in bass pattern " + pass.bass);
        }
        // Sounding 88 percent of the held time leaves a gap before the next note: two steps of 240
        // ticks give 422 instead of 480.
        const long length = step * HeldSteps(figure, s) * 88 / 100;
        // The first step of each bar is struck a little harder than the rest.
        a.Note(track, at + tick, length, key, s == 0 ? 100 : 90, pass);
    });
}

// Plays the chord pattern of the pass, either whole chords or single chord tones, with the root
// placed in 54 to 65, above the bass.
void PlayComp(Arrangement& a, const SectionData& section, const PassData& pass, long at) {
    const std::string& figure = Figure(ThePatternBook().comp, pass.comp);
    const long step = StepTicks(a.piece, figure, pass.comp);
    const int track = a.Index("comp");
    WalkFigure(a, section, figure, step, [&](char sign, size_t s, long tick, const ChordData& chord) {
        const int root = Place(chord.root + pass.key, 54);
        std::vector<int> tones;
        for (int iv : chord.intervals) tones.push_back(root + iv);
        // The broken-chord letters count from the lowest tone up, so the order must not depend on
        // how the chord lists its intervals.
        std::sort(tones.begin(), tones.end());
        const long held = step * HeldSteps(figure, s);
        if (sign == 'x' || sign == 'X') {
            // A stab lasts 60 percent of one step whatever follows it, while X uses its holds:
            // "X---" with steps of 480 ticks sounds for 1824.
            const long length = sign == 'x' ? step * 60 / 100 : held * 95 / 100;
            for (int key : tones) a.Note(track, at + tick, length, key, 78, pass);
        } else if (sign >= 'a' && sign <= 'e') {
            // The tones followed by the two lowest an octave higher. For a chord on 60 with
            // intervals 0, 4 and 7, the letters a to e give 60, 64, 67, 72 and 76.
            std::vector<int> broken = tones;
            broken.push_back(tones[0] + 12);
            // The remainder lets a chord of a single tone use that tone again. The chord must have
            // at least one tone.
            broken.push_back(tones[1 % tones.size()] + 12);
            // A chord of two tones has only four entries here, so "e" falls back to the fourth.
            const size_t index = std::min<size_t>(static_cast<size_t>(sign - 'a'), broken.size() - 1);
            a.Note(track, at + tick, held * 90 / 100, broken[index], 80, pass);
        } else {
            throw ScoreError("bad sign in chord pattern " + pass.comp);
        }
    });
}

// Plays one bar of a drum figure from `tick` on. Each lane gets its own step length, so lanes with
// different numbers of steps can share a bar.
void PlayDrumFigure(Arrangement& a, const DrumFigure& figure, const std::string& name, const PassData& pass, long tick) {
    const int track = a.Index("drums");
    for (const auto& [letter, steps] : figure.lanes) {
        const long step = StepTicks(a.piece, steps, name);
        for (size_t s = 0; s < steps.size(); ++s) {
            // Any sign other than X, x or o gives 0 and is a rest.
            const int velocity = steps[s] == 'X' ? 118 : steps[s] == 'x' ? 92 : steps[s] == 'o' ? 56 : 0;
            if (velocity == 0) continue;
            // A hit lasts 120 ticks at most and no longer than its step, so it ends by the time
            // the next one in its lane begins. The letter is known to DrumKey, because reading the
            // pattern book refuses lanes with unknown letters.
            a.Note(track, tick + static_cast<long>(s) * step, std::min<long>(step, 120), DrumKey(letter), velocity, pass);
        }
    }
}

// Repeats the drum figure in each bar, with a fill in the last one if the pass asks for fills.
// Chords are not consulted, so the drums go on where no chord stands.
void PlayDrums(Arrangement& a, const SectionData& section, const PassData& pass, long at) {
    const auto& book = ThePatternBook().drums;
    const auto main = book.find(pass.drums);
    if (main == book.end()) throw ScoreError("no drum pattern named '" + pass.drums + "'");
    // A fill is optional: "soft" has none, for example, and then the main figure plays in the last
    // bar as well.
    const auto fill = book.find(pass.drums + ".fill");
    // Only whole bars are counted. A section of a single bar keeps its main figure, as otherwise
    // the fill would replace the whole beat.
    const long bars = section.length / a.piece.barTicks;
    for (long bar = 0; bar < bars; ++bar) {
        const bool lastBar = bar == bars - 1;
        if (lastBar && pass.fills && fill != book.end() && bars > 1)
            PlayDrumFigure(a, fill->second, fill->first, pass, at + bar * a.piece.barTicks);
        else
            PlayDrumFigure(a, main->second, main->first, pass, at + bar * a.piece.barTicks);
    }
    // Marks the start of the pass, on top of whatever the first bar plays at that tick.
    if (pass.crash) a.Note(a.Index("drums"), at, 240, DrumKey('C'), 100, pass);
}

}  // namespace

std::vector<uint8_t> ArrangePiece(const PieceData& piece) {
    // One track more than the piece has, for the conductor. It carries the name, the meter and the
    // tempo; the instrument tracks follow in the order of the piece.
    Arrangement a{piece, std::vector<MidiTrack>(piece.tracks.size() + 1)};
    MidiTrack& conductor = a.tracks[0];
    conductor.name = piece.file;
    conductor.TimeSignature(0, piece.meterTop, piece.meterBottom);

    // The program last sent for each track, kept across passes so that a change is written only
    // when the instrument really differs.
    std::map<std::string, int> program;
    for (size_t i = 0; i < piece.tracks.size(); ++i) {
        const TrackData& t = piece.tracks[i];
        MidiTrack& out = a.tracks[i + 1];
        out.name = t.name;
        out.Control(0, t.channel, 0, 0);  // bank 0: the General MIDI sounds
        out.Program(0, t.channel, t.program);
        // Controller 7 is the channel volume: a track volume of 105 is sent as 92.
        out.Control(0, t.channel, 7, t.volume * MasterPercent / 100);
        out.Control(0, t.channel, 10, t.pan);
        out.Control(0, t.channel, 91, 40);  // a little room
        program[t.name] = t.program;
    }

    long at = 0;
    // No real tempo equals -1, so the first pass sends its tempo.
    double tempo = -1;
    for (const PassData& pass : piece.form) {
        // The name must match a section of the piece, because the pointer is used below without a
        // test. If a name occurs twice, the later section is taken.
        const SectionData* section = nullptr;
        for (const SectionData& s : piece.sections)
            if (s.name == pass.section) section = &s;

        if (pass.rampTo > 0) {
            // A ramp is a staircase with one tempo event per quarter note: from 120 to 160 over
            // four quarters it sends 120, 130, 140 and 150.
            const long beats = section->length / TicksPerQuarter;
            for (long b = 0; b < beats; ++b)
                conductor.Tempo(at + b * TicksPerQuarter, pass.tempo + (pass.rampTo - pass.tempo) * static_cast<double>(b) / static_cast<double>(beats));
            tempo = pass.rampTo;
        } else if (pass.tempo != tempo) {
            conductor.Tempo(at, pass.tempo);
            tempo = pass.tempo;
        }

        for (size_t i = 0; i < piece.tracks.size(); ++i) {
            const TrackData& t = piece.tracks[i];
            // Each pass must hold a program for every track, since at() throws std::out_of_range
            // for a missing name.
            const int wanted = pass.programs.at(t.name);
            if (wanted != program[t.name]) {
                // Program changes sort after note-offs and before note-ons of the same tick, so
                // the first note of the pass already has the new sound.
                a.tracks[i + 1].Program(at, t.channel, wanted);
                program[t.name] = wanted;
            }
        }

        for (const auto& [voice, notes] : section->voices) {
            // Also makes sure that the Index calls below find their track.
            if (!a.Plays(pass, voice)) continue;
            const int track = a.Index(voice);
            // Drum keys name instruments, so transposing them would swap one drum for another.
            const int shift = piece.tracks[track].channel == DrumChannel ? 0 : pass.key;
            for (const NoteData& n : notes) a.Note(track, at + n.start, n.length, n.key + shift, n.velocity, pass);
            // The double copies the lead at 85 percent of its velocity, moved by doubleOffset on
            // top of the key. It is handled inside the lead's turn, so muting the lead silences it
            // too.
            if (voice == "lead" && pass.doubled && a.Plays(pass, "double")) {
                for (const NoteData& n : notes)
                    a.Note(a.Index("double"), at + n.start, n.length, n.key + shift + pass.doubleOffset, n.velocity * 85 / 100, pass);
            }
        }
        try {
            // A voice written out in the section replaces the pattern of that name, even when the
            // pass mutes the voice. "off" turns a pattern off without looking it up.
            if (!section->voices.count("bass") && pass.bass != "off" && a.Plays(pass, "bass")) PlayBass(a, *section, pass, at);
            if (!section->voices.count("comp") && pass.comp != "off" && a.Plays(pass, "comp")) PlayComp(a, *section, pass, at);
            if (!section->voices.count("drums") && pass.drums != "off" && a.Plays(pass, "drums")) PlayDrums(a, *section, pass, at);
        } catch (const ScoreError& e) {
            // Errors from the pattern functions know only the pattern, so the file and the line of
            // the pass are put in front here.
            throw ScoreError(piece.file + " line " + std::to_string(pass.line) + ": " + e.what());
        }
        // The next pass starts exactly where this section ends.
        at += section->length;
    }
    // The tail moves the end of every track past the last pass, which gives the final notes time
    // to fade.
    return WriteMidiFile(a.tracks, at + piece.tail);
}

}  // namespace music
