// The level-file reader on any bytes at all: it reads them or refuses them
// with a LevelError that names the file and a line of it, and never crashes,
// hangs or reads past what it was given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "maze/maze.h"
#include "core/maze_store.h"

namespace {

constexpr int Level = 7;
constexpr int MaxLine = 640;  // a level has 640 lines; no error can be past them

// "level7.inc:N: why", with N from 1 to 640.
bool NamesFileAndLine(const std::string& message) {
  const std::string head = "level7.inc:";
  if (message.compare(0, head.size(), head) != 0) return false;
  std::size_t at = head.size(), digits = 0;
  int line = 0;
  for (; at < message.size() && message[at] >= '0' && message[at] <= '9' && digits < 4; ++at, ++digits)
    line = line * 10 + (message[at] - '0');
  return digits > 0 && line >= 1 && line <= MaxLine && message.compare(at, 2, ": ") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MazeStore store;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    ReadLevel(in, "level7.inc", store, Level);
  } catch (const LevelError& e) {
    if (!NamesFileAndLine(e.what())) {
      std::fprintf(stderr, "an error that does not name the file and a line from 1 to %d: %s\n", MaxLine, e.what());
      std::abort();
    }
  }
  return 0;
}
