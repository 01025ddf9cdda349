// The 21 pieces with the length each must have where it plays.
#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace audio_test {

struct PieceCase {
    std::string file;
    double minSeconds;
    double maxSeconds;
};

inline std::vector<PieceCase> AllPieces() {
    std::vector<PieceCase> pieces = {
        {"1.mid", 98, 110},          // carries the story of about 104 s
        {"2.mid", 60, 240},          // the logo animation and a while in the menu
        {"gameover.mid", 8, 14},     // the game-over screen of about 8 s, then the menu
        {"end.mid", 56, 66},         // the victory of about 61 s
        {"credits.mid", 16, 21},     // the credits scroll for about 18 s
    };
    for (int level = 1; level <= 16; ++level)
        pieces.push_back({"level" + std::to_string(level) + ".mid", 120, 300});  // two minutes or more
    return pieces;
}

// Test names and messages show the file, not the bytes of the case.
inline void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.file; }

inline std::string PieceName(const std::string& file) {
    std::string name;
    for (char c : file)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

}  // namespace audio_test
