// Writes the empty SoundFont of tests/support/empty_soundfont.h to the file
// named, for the tests that hand it to the real program.
#include <cstdio>
#include <fstream>

#include "empty_soundfont.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: empty_soundfont FILE\n");
    return 2;
  }
  const std::vector<std::uint8_t> bytes = EmptySoundFont();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.flush() ? 0 : 1;
}
