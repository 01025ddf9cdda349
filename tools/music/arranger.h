// Turns a parsed piece into MIDI tracks: the written voices as they stand,
// and bass, chord accompaniment and drums played from the chord symbols by
// the named patterns of the pattern book.
#pragma once

#include <cstdint>
#include <vector>

#include "score.h"

namespace music {

// The bytes of the Standard MIDI File of one piece. Throws ScoreError for
// a pattern name that the pattern book does not know or a pattern that does
// not fit the piece's bar.
std::vector<uint8_t> ArrangePiece(const PieceData& piece);

}  // namespace music
