// zorblix-music: writes the game's 21 MIDI files from the note text in
// pieces_*.cpp.   zorblix-music --out DIR
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "arranger.h"
#include "pieces.h"
#include "platform/tell.h"
#include "score.h"

namespace {

// Returns 2, so that a caller can tell a wrong command line from a run that failed with 1.
int Usage() {
    std::cerr << "usage: zorblix-music --out DIR\n";
    return 2;
}

}  // namespace

// Builds and writes the pieces one after another and stops at the first failure; files written
// before it stay in the folder.
int main(int argc, char** argv) {
    TellAs("zorblix-music");
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) return Usage();
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    // With the error code this call reports trouble by returning false instead of throwing, so a
    // missing path and a plain file get the same message. The folder is not created.
    if (!std::filesystem::is_directory(out, ec)) {
        Tell(out.string() + " is not a folder");
        return 1;
    }

    std::vector<music::PieceText> pieces = music::FrontEndPieces();
    for (const auto& list : {music::EarlyLevelPieces(), music::LateLevelPieces()})
        pieces.insert(pieces.end(), list.begin(), list.end());

    for (const music::PieceText& p : pieces) {
        std::vector<uint8_t> bytes;
        try {
            // The bytes are complete before the file is opened, so a score error does not leave an
            // empty or half-written file for that piece.
            bytes = music::ArrangePiece(music::ParsePiece(p.file, p.text));
        } catch (const music::ScoreError& e) {
            Tell(e.what());
            return 1;
        }
        const std::filesystem::path file = out / p.file;
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One test is enough for opening and writing, because a stream that failed to open stays
        // in the failed state through the write.
        if (!f) {
            Tell("cannot write " + file.string());
            return 1;
        }
    }
    return 0;
}
