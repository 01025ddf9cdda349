// The note text of every piece of the game, by file name. Each text names
// the work it is arranged from (or says it is a new tune) in its head.
#pragma once

#include <vector>

namespace music {

struct PieceText {
    const char* file;
    const char* text;
};

std::vector<PieceText> FrontEndPieces();  // 1, 2, gameover, end, credits
std::vector<PieceText> EarlyLevelPieces();  // level1 .. level8
std::vector<PieceText> LateLevelPieces();   // level9 .. level16

}  // namespace music
