// The sixteen level files: "level1.inc" … "level16.inc" in the current
// directory, one cell code per line, row by row, 32 lines to a row, 20 rows.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game.h"
#include "formats/text.h"
#include "maze/maze.h"
#include "platform/user_files.h"

namespace {

constexpr int LevelFiles = 16;
constexpr int FileRows = 20, FileColumns = 32;
constexpr int CharsRead = 3;  // of each line only the first three characters count
constexpr std::size_t KeptChars = 16;  // of each line, enough to show in an error message
// A line holds a cell code of a few characters. One far longer is no level
// file's (a link to /dev/zero, a picture saved under the name) and is
// refused as soon as it is seen, rather than read to an end that may never come.
constexpr std::size_t MaxLineChars = 256;

// A cell code as the level files write it: leading blanks, an optional sign
// and digits, nothing after them. Only the first three characters of the line
// are looked at, so "2000" reads as 200; "2 " is refused for its blank.
std::optional<int> ParseCode(std::string_view line) {
  std::string_view s = line.substr(0, CharsRead);
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

// The start of a line, quoted, as a player can read it in an error message.
std::string Quoted(std::string_view line) { return '"' + Shown(line) + '"'; }

std::string LevelFileName(int level) { return "level" + std::to_string(level) + ".inc"; }

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw LevelError({file, line, what});
}

// The most of a file the reader ever needs: 640 lines of at most
// MaxLineChars characters and their ends, and the character that shows a
// line to be too long.
constexpr std::size_t MaxReadChars = FileRows * FileColumns * (MaxLineChars + 1);

// Takes the next line off text: as much of it as an error message shows.
// Lines end in CR LF as the level editor writes them; a bare LF is taken as
// well. False at the end of the text; a line longer than MaxLineChars is
// refused.
bool NextLine(std::string_view& text, std::string_view& line, const std::string& file, int lineNo) {
  if (text.empty()) return false;
  const std::size_t length = std::min(text.find('\n'), text.size());
  if (length > MaxLineChars)
    Fail(file, lineNo, "the line is longer than " + std::to_string(MaxLineChars) + " characters (it begins " +
                           Quoted(text.substr(0, KeptChars)) + "): this is not a level file");
  line = text.substr(0, std::min(length, KeptChars));
  if (length > 0 && length <= KeptChars && text[length - 1] == '\r') line.remove_suffix(1);
  text.remove_prefix(std::min(length + 1, text.size()));
  return true;
}

// Reads one level file into its plane of the store.
void LoadLevelFile(MazeStore& store, int level) {
  const std::string file = LevelFileName(level);
  // A folder or a device under the level's name is refused before it is opened.
  if (const FileError why = WhyNotARegularFile(file)) throw LevelError({file, 0, "cannot open the level file (" + why.What + ")"});
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LevelError({file, 0, std::string("cannot open the level file (") + std::strerror(errno) + ")"});
  ReadLevel(in, file, store, level);
}

}  // namespace

// Lines after the 640th are never looked at. The file is taken in one read
// of as much as 640 lines can fill, then split into lines.
void ReadLevel(std::istream& in, const std::string& file, MazeStore& store, int level) {
  std::string buffer(MaxReadChars, '\0');
  in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.resize(static_cast<std::size_t>(in.gcount()));
  std::string_view text = buffer, line;
  int lineNo = 0;
  for (int r = 1; r <= FileRows; ++r)
    for (int k = 1; k <= FileColumns; ++k) {
      ++lineNo;
      if (!NextLine(text, line, file, lineNo)) {
        if (in.bad()) Fail(file, lineNo, std::string("cannot read the level file (") + std::strerror(errno) + ")");
        Fail(file, lineNo, "the file ends here, but a level has 640 lines");
      }
      const std::optional<int> code = ParseCode(line);
      if (!code) Fail(file, lineNo, Quoted(line).append(" is not a cell code"));
      store.Write(r, k, level, *code);
    }
}

// Every level file is read into a copy of the store, which replaces the
// game's store only when all sixteen have loaded: play never goes on from a
// half-read maze. The copy keeps what no file covers (rows 21 and 22,
// columns 33 and 34, levels 17 to 20) as it was.
void LoadLevels(Game& g) {
  auto fresh = std::make_unique<MazeStore>(g.Maze);
  for (int level = 1; level <= LevelFiles; ++level) LoadLevelFile(*fresh, level);
  g.Maze = *fresh;
}
