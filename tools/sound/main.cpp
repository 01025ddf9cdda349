// zorblix-sound: writes the game's eight waves.   zorblix-sound --out DIR
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/tell.h"
#include "waves.h"

// Writes each wave from sound::AllWaves() into an existing folder as its own file and ends at the
// first failure. Status 2 means a wrong command line, 1 a bad folder or a failed write.
int main(int argc, char** argv) {
    TellAs("zorblix-sound");
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::cerr << "usage: zorblix-sound --out DIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    // With ec passed, a failed lookup gives false instead of throwing, so a missing path also ends
    // here.
    if (!std::filesystem::is_directory(out, ec)) {
        Tell(out.string() + " is not a folder");
        return 1;
    }
    for (const sound::Wave& w : sound::AllWaves()) {
        const std::vector<uint8_t> bytes = sound::WaveFileBytes(w.buffer, w.bits);
        const std::filesystem::path file = out / w.file;
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            Tell("cannot write " + file.string());
            return 1;
        }
    }
    return 0;
}
