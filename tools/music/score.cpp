/*
 * Turns the text of a piece into tracks, sections and a list of passes. ParsePiece goes through
 * the lines once and gathers the chord and voice text of a section until the next section or the
 * form begins; only then do ParseChords and ParseMelody make timed events of it, whose total
 * lengths must agree. The form comes last because it refers to tracks and sections already read:
 * its settings pile up in one PassData, which is copied for each section name met. Mistakes are
 * thrown as ScoreError, and ParsePiece adds the file and line on the way out.
 */
#include "score.h"

#include <cctype>
#include <sstream>

#include "midi_file.h"

namespace music {

namespace {

// Carries the bare message, since the helpers do not know which line they are reading; ParsePiece
// adds that. Being noreturn, it can end a branch that would otherwise have to return a value.
[[noreturn]] void Fail(const std::string& what) { throw ScoreError(what); }

// Semitones of the natural notes above C.
int NaturalPitch(char letter) {
    // Octaves begin at c, so a and b lie at the top of their octave with 9 and 11, not below c.
    // The letter is used as an index without a check: callers must pass a lower-case a to g.
    static const int pitch[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    return pitch[letter - 'a'];
}

// Reads a note length: 1 2 4 8 16 32 (and 3 6 12 24 for triplets), dots
// add half of what was added before.
long ReadLength(const std::string& s, size_t& i, long defaultTicks) {
    // Without digits the default length stands, and dots still apply to it: after l8, "c." lasts
    // an eighth and a half.
    long ticks = defaultTicks;
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        int n = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
        // Lengths are whole ticks, so a number that leaves a remainder is refused rather than
        // rounded; otherwise the bars would drift. The test for n <= 0 comes first and keeps the
        // division from dividing by zero.
        if (n <= 0 || (TicksPerQuarter * 4) % n != 0) Fail("note length " + std::to_string(n) + " does not divide a whole note");
        ticks = TicksPerQuarter * 4 / n;
    }
    // Each dot adds half of the previous addition, not half of the total: 2.. is 2 + 1 + 1/2 = 3.5
    // quarters, which together with two sixteenths fills a 4/4 bar.
    long add = ticks;
    while (i < s.size() && s[i] == '.') {
        add /= 2;
        ticks += add;
        ++i;
    }
    return ticks;
}

// Leaves i on the first character after the number, so the caller can go on reading there. The
// last argument only serves the error message.
int ReadNumber(const std::string& s, size_t& i, const char* what) {
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) Fail(std::string("a number must follow ") + what);
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
    return negative ? -n : n;
}

// The state of one voice while its text is read. Repeated brackets call Read again on the same
// object, so position, octave, default length, velocity and gate all carry on through them.
// ParseMelody fills the first three members by their order, so that order must not change.
struct MelodyReader {
    // A reference, so the text has to outlive the reader.
    const std::string& s;
    long barTicks;
    std::vector<NoteData> notes;
    // Ticks from the start of the section to where the next note or rest begins.
    long now = 0;
    int octave = 4;
    long defaultTicks = TicksPerQuarter;
    int velocity = 96;
    int gate = 90;      // percent of the written length that sounds
    // Set by & and cleared by the next note. It must be false again at the end, or ParseMelody
    // refuses the text.
    bool tie = false;   // the last note goes on into the next

    // Reads the signs from one index up to, but not including, the other. Working on a range
    // instead of a string of its own lets a bracket be played by calling Read on its inside.
    void Read(size_t from, size_t to) {
        size_t i = from;
        while (i < to) {
            // Capitals count as small letters, so B is the note b; a flat is written with a minus
            // sign, b-.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
            if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
            if (c >= 'a' && c <= 'g') {
                ++i;
                // MIDI counts octaves from -1, hence the + 1: o4 c gives 5 * 12 + 0 = 60 and o4 a
                // gives 69. Sharps and flats may leave the octave, as b+ does, and AddNote checks
                // the final key.
                int key = (octave + 1) * 12 + NaturalPitch(c);
                while (i < to && (s[i] == '+' || s[i] == '#' || s[i] == '-')) key += s[i++] == '-' ? -1 : 1;
                const long ticks = ReadLength(s, i, defaultTicks);
                AddNote(key, ticks);
            } else if (c == 'r') {
                ++i;
                const long ticks = ReadLength(s, i, defaultTicks);
                // Without this check a tie could reach across a rest and join the notes on either
                // side of it, silence included.
                if (tie) Fail("a tie must join two notes");
                now += ticks;
            } else if (c == '&') {
                ++i;
                if (notes.empty()) Fail("a tie needs a note before it");
                tie = true;
            } else if (c == 'o') {
                ++i;
                octave = ReadNumber(s, i, "o");
                // Only the o sign is checked here. The signs > and < move the octave freely, and a
                // result that is too high or low is caught by AddNote at the next note.
                if (octave < 0 || octave > 8) Fail("octave out of range");
            } else if (c == '>') { ++i; ++octave; }
            else if (c == '<') { ++i; --octave; }
            else if (c == 'l') {
                ++i;
                // A default of 0 shows whether a length was given: with no digits ReadLength
                // returns 0, and dots add nothing to it.
                defaultTicks = ReadLength(s, i, 0);
                if (defaultTicks == 0) Fail("l needs a length");
            } else if (c == 'v') {
                ++i;
                velocity = ReadNumber(s, i, "v");
                if (velocity < 1 || velocity > 127) Fail("velocity out of range");
            } else if (c == 'q') {
                ++i;
                gate = ReadNumber(s, i, "q");
                if (gate < 10 || gate > 100) Fail("gate out of range");
            } else if (c == '|') {
                ++i;
                // A bar line adds no time; it only checks that the notes so far fill whole bars.
                // In 4/4, "c4 d4 e4 |" fails in bar 1, three quarters into it. Inside a bracket
                // the check runs again on each repeat.
                if (now % barTicks != 0) {
                    Fail("bar line in the middle of bar " + std::to_string(now / barTicks + 1) + " (" +
                         std::to_string(now % barTicks) + " ticks into it)");
                }
            } else if (c == '[') {
                // [ ... ]N plays the bracket N times; brackets may nest.
                int depth = 1;
                // After the loop j stands just behind the matching ], so the inside of the bracket
                // runs from i + 1 to j - 1.
                size_t j = i + 1;
                while (j < to && depth > 0) {
                    if (s[j] == '[') ++depth;
                    if (s[j] == ']') --depth;
                    ++j;
                }
                if (depth != 0) Fail("unclosed [");
                size_t k = j;
                // A bracket without a number plays twice.
                int times = 2;
                if (k < to && std::isdigit(static_cast<unsigned char>(s[k]))) times = ReadNumber(s, k, "]");
                // The text is read anew each time instead of its notes being copied, so an octave
                // change inside carries into the next repeat. With l16 in force, [e d+]8 gives 16
                // sixteenths, one 4/4 bar.
                for (int t = 0; t < times; ++t) Read(i + 1, j - 1);
                i = k;
            } else {
                Fail(std::string("unknown sign '") + s[i] + "' in a melody");
            }
        }
    }

    // Appends a note at the current position, or lengthens the last one if a tie is open. In both
    // cases the position moves on by the full written length.
    void AddNote(int key, long ticks) {
        if (key < 0 || key > 127) Fail("note out of the MIDI range");
        if (tie) {
            NoteData& last = notes.back();
            if (last.key != key) Fail("a tie joins two different notes");
            tie = false;
        } else {
            // The length put in here is provisional; the gate is applied below, for new and tied
            // notes alike.
            notes.push_back({now, ticks, key, velocity});
        }
        // Measured from the start of the note, so the gate shortens a tied note once as a whole: a
        // quarter tied to an eighth at gate 90 sounds for 1.35 quarters, without a gap at the tie.
        // At least one tick remains.
        notes.back().length = std::max<long>(1, (now + ticks - notes.back().start) * gate / 100);
        now += ticks;
    }
};

// Semitones above the root for each chord ending. The empty ending is the plain major chord, and
// the 14 in add9 puts the ninth above the octave.
const std::map<std::string, std::vector<int>>& ChordQualities() {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},  {"aug", {0, 4, 8}},      {"sus4", {0, 5, 7}},
        {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},    {"m7b5", {0, 3, 6, 10}},
        {"add9", {0, 4, 7, 14}}, {"5", {0, 7}},
    };
    return qualities;
}

// Reads a capital letter and its sharps or flats into 0 to 11, and leaves i behind them. Here b is
// a flat, which is why the root must be a capital.
int ReadPitchClass(const std::string& s, size_t& i) {
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') Fail("chord '" + s + "' must start with A to G");
    int pc = NaturalPitch(static_cast<char>(s[i] - 'A' + 'a'));
    ++i;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == 'b' ? -1 : 1;
    // Brings the result back into one octave: Cb is 0 - 1 = -1 and becomes 11, B# is 12 and
    // becomes 0.
    return (pc + 12) % 12;
}

// Splits a symbol into root, ending and an optional bass after a slash. "Am/C" gives root 9, bass
// 0 and the intervals of "m", while N.C. returns at once with only the none mark set.
ChordData ParseChordSymbol(const std::string& symbol) {
    ChordData chord;
    if (symbol == "N.C.") {
        chord.none = true;
        return chord;
    }
    size_t i = 0;
    chord.root = ReadPitchClass(symbol, i);
    // Without a slash the root is also the bass note.
    chord.bass = chord.root;
    std::string quality = symbol.substr(i);
    const size_t slash = quality.find('/');
    if (slash != std::string::npos) {
        size_t j = 0;
        const std::string bass = quality.substr(slash + 1);
        chord.bass = ReadPitchClass(bass, j);
        // The bass is a bare note name; anything left behind it, as in "C/Gm", is a mistake.
        if (j != bass.size()) Fail("bad bass note in chord '" + symbol + "'");
        quality = quality.substr(0, slash);
    }
    const auto found = ChordQualities().find(quality);
    if (found == ChordQualities().end()) Fail("unknown chord '" + symbol + "'");
    chord.intervals = found->second;
    return chord;
}

// Splits at white space only, so bar lines in a chord line need spaces around them: "C|G" would be
// read as one unknown chord.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

int ToInt(const std::string& s, const std::string& what) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (const std::exception&) {
        Fail(what + " must be a number, not '" + s + "'");
    }
    // std::stoi stops at the first character it cannot use, so "12x" would pass as 12 without this
    // check.
    if (used != s.size()) Fail(what + " must be a number, not '" + s + "'");
    return v;
}

// Returns null if there is no such track. The pointer leads into the vector of tracks and may
// become invalid when another track is added.
const TrackData* FindTrack(const PieceData& piece, const std::string& name) {
    for (const TrackData& t : piece.tracks)
        if (t.name == name) return &t;
    return nullptr;
}

// One setting of the form, "name=value".
void ApplySetting(const PieceData& piece, PassData& pass, const std::string& word) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) Fail("setting '" + word + "' needs name=value");
    const std::string name = word.substr(0, eq);
    const std::string value = word.substr(eq + 1);
    // The fixed names are tested before the track names. The pieces have tracks called bass and
    // comp, yet bass=walk picks a bass pattern; such a track cannot change its program in the
    // form.
    if (name == "drums") pass.drums = value;
    else if (name == "bass") pass.bass = value;
    else if (name == "comp") pass.comp = value;
    else if (name == "key") pass.key = ToInt(value, "key");
    else if (name == "tempo") pass.tempo = ToInt(value, "tempo");
    else if (name == "ramp") pass.rampTo = ToInt(value, "ramp");
    else if (name == "fills") pass.fills = value == "on";
    else if (name == "crash") pass.crash = value == "on";
    else if (name == "doubling") {
        // "off" leaves the old offset alone, while a number sets it and turns the doubling on
        // again.
        pass.doubled = value != "off";
        if (pass.doubled) pass.doubleOffset = ToInt(value, "doubling");
    } else if (name == "mute" || name == "play") {
        if (!FindTrack(piece, value)) Fail("no track named '" + value + "'");
        // play writes false over an earlier mute, since the settings carry on from pass to pass.
        pass.muted[value] = name == "mute";
    } else if (name.rfind("v.", 0) == 0) {
        if (!FindTrack(piece, name.substr(2))) Fail("no track named '" + name.substr(2) + "'");
        pass.loudness[name.substr(2)] = ToInt(value, name);
    } else if (FindTrack(piece, name)) {
        pass.programs[name] = ToInt(value, "program of " + name);
    } else {
        Fail("unknown setting '" + name + "'");
    }
}

}  // namespace

// Reads one voice of a section. The length, if asked for, is the written time including rests,
// which goes on past the end of the last sounding note.
std::vector<NoteData> ParseMelody(const std::string& text, long barTicks, long* length) {
    MelodyReader reader{text, barTicks, {}};
    reader.Read(0, text.size());
    if (reader.tie) Fail("a tie at the end of a melody");
    if (length) *length = reader.now;
    return reader.notes;
}

// Turns a chord line into timed chords by sharing each bar equally among its words. In 4/4, "C .
// Dm ." gives C and Dm two quarters each, while "C C" gives two separate chords.
std::vector<ChordData> ParseChords(const std::string& text, long barTicks, long* length) {
    std::vector<ChordData> chords;
    std::vector<std::vector<std::string>> bars(1);
    for (const std::string& w : Words(text)) {
        if (w == "|") bars.emplace_back();
        else bars.back().push_back(w);
    }
    // A line normally closes with a bar line, which has just opened one bar too many. Only this
    // last one is dropped; an empty bar elsewhere is an error.
    if (bars.back().empty()) bars.pop_back();
    long now = 0;
    for (const auto& bar : bars) {
        if (bar.empty()) Fail("an empty bar in a chord line");
        if (barTicks % static_cast<long>(bar.size()) != 0) Fail("a bar of chords cannot be split in " + std::to_string(bar.size()));
        const long share = barTicks / static_cast<long>(bar.size());
        for (const std::string& symbol : bar) {
            if (symbol == ".") {
                // The dot lengthens the chord before it, even across a bar line.
                if (chords.empty()) Fail("'.' continues a chord, but none came before");
                chords.back().length += share;
            } else {
                ChordData chord = ParseChordSymbol(symbol);
                chord.start = now;
                chord.length = share;
                chords.push_back(chord);
            }
            now += share;
        }
    }
    if (length) *length = now;
    return chords;
}

// Reads the head, then the sections, then the form, and throws a ScoreError naming file and line
// at the first mistake.
PieceData ParsePiece(const std::string& file, const std::string& text) {
    PieceData piece;
    piece.file = file;
    std::istringstream in(text);
    std::string line;
    enum class Mode { Head, Section, Form } mode = Mode::Head;
    // The settings in force at this point of the text. The head fills in tempo, programs and
    // loudness, and the form changes them from left to right.
    PassData settings;
    settings.drums = settings.bass = settings.comp = "off";
    // All lines of a voice are joined before reading, so octave, default length and ties carry on
    // from one line to the next.
    std::map<std::string, std::string> pendingVoices;  // text of each voice of the open section
    std::string pendingChords;
    int lineNo = 0;

    // Reads the gathered text of the latest section and checks it. It must run before a new
    // section is added, because it works on the last one in the list, and before the form can
    // refer to it.
    auto closeSection = [&]() {
        if (piece.sections.empty()) return;
        SectionData& sec = piece.sections.back();
        const int here = lineNo;
        // If something fails below, lineNo is not put back, so the message points to the line
        // where the section starts.
        lineNo = sec.line;  // mistakes found now are the section's
        // -1 means that no length is known yet. A chord line sets it; without one the first voice
        // does, in the alphabetical order of the map, and the other voices must match.
        long chordLength = -1;
        if (!pendingChords.empty()) sec.chords = ParseChords(pendingChords, piece.barTicks, &chordLength);
        sec.length = chordLength;
        for (const auto& [voice, melody] : pendingVoices) {
            long len = 0;
            try {
                sec.voices[voice] = ParseMelody(melody, piece.barTicks, &len);
            } catch (const ScoreError& e) {
                Fail("voice " + voice + ": " + e.what());
            }
            if (sec.length < 0) sec.length = len;
            if (len != sec.length) {
                Fail("section " + sec.name + ": voice " + voice + " lasts " + std::to_string(len) +
                     " ticks, but the section " + std::to_string(sec.length));
            }
        }
        if (sec.length <= 0) Fail("section " + sec.name + " is empty");
        if (sec.length % piece.barTicks != 0) Fail("section " + sec.name + " does not end on a bar line");
        pendingVoices.clear();
        pendingChords.clear();
        lineNo = here;
    };

    try {
        while (std::getline(in, line)) {
            ++lineNo;
            // "#" opens a comment at the start of a word; inside a word it
            // is a sharp (C#7, f#).
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                    line.resize(i);
                    break;
                }
            }
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            const std::string rest = line.substr(line.find(w[0]) + w[0].size());

            if (w[0] == "tempo" && mode == Mode::Head) {
                if (w.size() != 2) Fail("tempo takes one number");
                settings.tempo = ToInt(w[1], "tempo");
            } else if (w[0] == "meter" && mode == Mode::Head) {
                const size_t slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
                if (slash == std::string::npos) Fail("meter is written like 6/8");
                piece.meterTop = ToInt(w[1].substr(0, slash), "meter");
                piece.meterBottom = ToInt(w[1].substr(slash + 1), "meter");
                if (piece.meterTop < 1 || (piece.meterBottom != 2 && piece.meterBottom != 4 && piece.meterBottom != 8))
                    Fail("unsupported meter");
                // Bar length in ticks: 6/8 gives 6 * 4 / 8 = 3 quarters, 4/4 gives 4. Sections are
                // measured with this value, so the meter has to come before them.
                piece.barTicks = static_cast<long>(piece.meterTop) * TicksPerQuarter * 4 / piece.meterBottom;
            } else if (w[0] == "tail" && mode == Mode::Head) {
                if (w.size() != 2) Fail("tail takes a number of beats");
                piece.tail = static_cast<long>(ToInt(w[1], "tail")) * TicksPerQuarter;
            } else if (w[0] == "track" && mode == Mode::Head) {
                // track NAME ch N [prog N] [vol N] [pan N]
                if (w.size() < 4 || w.size() % 2 != 0) Fail("track NAME ch N [prog N] [vol N] [pan N]");
                TrackData t;
                t.name = w[1];
                for (size_t i = 2; i + 1 < w.size(); i += 2) {
                    const int v = ToInt(w[i + 1], w[i]);
                    // Channels are written 1 to 16 but kept as 0 to 15. The range check after the
                    // loop also catches a track without ch if its default is negative.
                    if (w[i] == "ch") t.channel = v - 1;
                    else if (w[i] == "prog") t.program = v;
                    else if (w[i] == "vol") t.volume = v;
                    else if (w[i] == "pan") t.pan = v;
                    else Fail("unknown track word '" + w[i] + "'");
                }
                if (t.channel < 0 || t.channel > 15) Fail("channel must be 1 to 16");
                if (FindTrack(piece, t.name)) Fail("track " + t.name + " twice");
                // Each track starts with an entry of its own, so a pass holds its program and
                // loudness even if the form never mentions it.
                settings.programs[t.name] = t.program;
                settings.loudness[t.name] = 100;
                piece.tracks.push_back(t);
            } else if (w[0] == "section" && mode != Mode::Form) {
                closeSection();
                if (w.size() != 2) Fail("section takes a name");
                for (const SectionData& s : piece.sections)
                    if (s.name == w[1]) Fail("section " + w[1] + " twice");
                SectionData s;
                s.name = w[1];
                s.line = lineNo;
                piece.sections.push_back(s);
                mode = Mode::Section;
            } else if (w[0] == "chords" && mode == Mode::Section) {
                pendingChords += rest + " ";
            } else if (w[0] == "form") {
                closeSection();
                mode = Mode::Form;
            } else if (mode == Mode::Section && FindTrack(piece, w[0])) {
                pendingVoices[w[0]] += rest + " ";
            } else if (mode == Mode::Form) {
                for (const std::string& word : w) {
                    if (word.find('=') != std::string::npos) {
                        ApplySetting(piece, settings, word);
                        continue;
                    }
                    bool known = false;
                    for (const SectionData& s : piece.sections) known = known || s.name == word;
                    if (!known) Fail("no section named '" + word + "'");
                    // A copy, so settings further on in the form do not reach back into this pass.
                    // A setting therefore has to stand before the section name it is meant for.
                    PassData pass = settings;
                    pass.section = word;
                    pass.line = lineNo;
                    piece.form.push_back(pass);
                    // A glide ends at its goal, and the next pass starts there.
                    if (settings.rampTo > 0) settings.tempo = settings.rampTo;
                    settings.rampTo = 0;
                }
            } else {
                Fail("unknown word '" + w[0] + "'");
            }
        }
        // The form has already closed the last section. Closing it here covers a text that ends
        // without a form, so that mistakes in its last section are reported first.
        if (mode != Mode::Form) closeSection();
        if (piece.form.empty()) Fail("the piece has no form");
        if (piece.tracks.empty()) Fail("the piece has no tracks");
    } catch (const ScoreError& e) {
        // The helpers' messages get their place here. During closeSection the number is that of
        // the section's first line, otherwise that of the line just read.
        throw ScoreError(file + " line " + std::to_string(lineNo) + ": " + e.what());
    }
    return piece;
}

}  // namespace music
