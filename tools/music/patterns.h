// The pattern book: one-bar figures for the bass, the chord accompaniment
// and the drums, by name. A figure has one sign per step; the steps share
// the bar equally, so one figure fits 4/4 and 2/2 alike.
#pragma once

#include <map>
#include <string>

namespace music {

struct DrumFigure {
    std::map<char, std::string> lanes;  // drum letter -> steps
};

struct PatternBook {
    std::map<std::string, std::string> bass;   // 1 3 5 7 8 2 6 L(fifth below), - hold, . rest
    std::map<std::string, std::string> comp;   // x stab, X held chord, a..e broken chord, - hold, . rest
    std::map<std::string, DrumFigure> drums;   // "name" and its fill "name.fill"
};

const PatternBook& ThePatternBook();

// General MIDI key of a drum letter, or -1.
int DrumKey(char letter);

}  // namespace music
