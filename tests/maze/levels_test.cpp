// Reading the sixteen level files into the maze store.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <queue>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "maze/maze.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// What the good fixture files hold: codes of one to three digits.
int GoodCode(int level, int row, int col) { return (level * 100 + row * 32 + col) % 301; }
int LineOf(int row, int col) { return (row - 1) * 32 + col; }
constexpr int Sentinel = 99;  // what the store holds before a load

std::vector<std::string> GoodLines(int level) {
  std::vector<std::string> lines;
  for (int r = 1; r <= 20; ++r)
    for (int k = 1; k <= 32; ++k) lines.push_back(std::to_string(GoodCode(level, r, k)));
  return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines, const char* ending) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << ending;
}

enum class Fault { None, Line, ShortFile, Missing, Folder, DevZero, EndlessLine, LfOnly, ExtraLines };

struct LoadCase {
  const char* Name;
  Fault Kind;
  int Level = 0;
  int Line = 0;              // the line changed; for a short file, the first line missing
  const char* Text = "";     // the changed line
  int Expected = 0;          // the code read from it
  bool Fails = false;
  const char* Says = "";     // part of the error message
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

const LoadCase LoadCases[] = {
    {"all sixteen good", Fault::None},
    {"2000 is read as 200", Fault::Line, 3, 5, "2000", 200},
    {"-1 is read as -1", Fault::Line, 3, 33, "-1", -1},
    {"leading blanks and a plus sign", Fault::Line, 5, 640, " +7", 7},
    {"a trailing blank is refused", Fault::Line, 2, 7, "2 ", 0, true},
    {"an empty line is refused", Fault::Line, 16, 100, "", 0, true},
    {"a short file is refused", Fault::ShortFile, 9, 640, "", 0, true},
    {"a missing file is refused", Fault::Missing, 12, 0, "", 0, true},
    {"a folder is refused", Fault::Folder, 7, 0, "", 0, true, "is a folder"},
    {"a link to /dev/zero is refused", Fault::DevZero, 1, 0, "", 0, true, "is not a regular file"},
    {"a line without an end is refused", Fault::EndlessLine, 11, 70, "", 0, true, "longer than 256 characters"},
    {"a line of 255 characters and CR LF is read", Fault::Line, 13, 9,
     "2156666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666"
     "6666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666"
     "6666666666666666666666666666666666666666666666666666666",
     215},
    {"lines ending in LF alone", Fault::LfOnly, 4},
    {"lines after the 640th are ignored", Fault::ExtraLines, 6},
};

class LevelFiles : public testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/zorblix-levels-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    home_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  // Writes the sixteen files with the case's fault, then loads them from their folder.
  void WriteFilesAndLoad(const LoadCase& c, Game& g) {
    for (int level = 1; level <= 16; ++level) {
      std::vector<std::string> lines = GoodLines(level);
      const char* ending = "\r\n";
      if (level == c.Level) {
        if (c.Kind == Fault::Missing) continue;
        if (c.Kind == Fault::Folder) {
          fs::create_directory(dir_ / ("level" + std::to_string(level) + ".inc"));
          continue;
        }
        if (c.Kind == Fault::DevZero) {
          fs::create_symlink("/dev/zero", dir_ / ("level" + std::to_string(level) + ".inc"));
          continue;
        }
        if (c.Kind == Fault::EndlessLine) {
          // 8 MB of one line, as a link to /dev/zero would give without end.
          lines.resize(c.Line);
          lines.back() = std::string(8 << 20, '0');
        }
        if (c.Kind == Fault::Line) lines[c.Line - 1] = c.Text;
        if (c.Kind == Fault::ShortFile) lines.resize(c.Line - 1);
        if (c.Kind == Fault::LfOnly) ending = "\n";
        if (c.Kind == Fault::ExtraLines) lines.insert(lines.end(), {"2 ", "", "junk", "-"});
      }
      WriteLines(dir_ / ("level" + std::to_string(level) + ".inc"), lines, ending);
    }
    fs::current_path(dir_);
    LoadLevels(g);
  }

  fs::path dir_, home_;
};

void FillStore(MazeStore& store, int code) {
  for (int level = 1; level <= MazeStore::Levels; ++level)
    for (int r = 1; r <= MazeStore::Rows; ++r)
      for (int k = 1; k <= MazeStore::Columns; ++k) store.Write(r, k, level, code);
}

bool FromFile(int level, int r, int k) { return level <= 16 && r <= 20 && k <= 32; }

}  // namespace

TEST_P(LevelFiles, LoadOrRefuseWholly) {
  const LoadCase& c = GetParam();
  TestGame t;
  Game& g = t.g();
  FillStore(g.Maze, Sentinel);

  if (c.Fails) {
    try {
      WriteFilesAndLoad(c, g);
      FAIL() << "no error";
    } catch (const LevelError& e) {
      const std::string message = e.what();
      const std::string file = "level" + std::to_string(c.Level) + ".inc";
      EXPECT_EQ(e.Problem.Path, file);
      EXPECT_EQ(e.Problem.Line, c.Line) << message;
      // "level3.inc:12: what", or "level3.inc: what" about the whole file.
      const std::string at = c.Line > 0 ? file + ":" + std::to_string(c.Line) + ": " : file + ": ";
      EXPECT_EQ(message.rfind(at, 0), 0u) << message;
      EXPECT_NE(message.find(c.Says), std::string::npos) << message;
    }
  } else {
    WriteFilesAndLoad(c, g);
  }

  // Either every file's cells are in the store, or nothing has changed.
  int wrong = 0;
  for (int level = 1; level <= MazeStore::Levels; ++level)
    for (int r = 1; r <= MazeStore::Rows; ++r)
      for (int k = 1; k <= MazeStore::Columns; ++k) {
        int expected = Sentinel;
        if (!c.Fails && FromFile(level, r, k))
          expected = level == c.Level && c.Kind == Fault::Line && LineOf(r, k) == c.Line ? c.Expected
                                                                                          : GoodCode(level, r, k);
        if (g.Maze.Read(r, k, level) != expected && ++wrong <= 3)
          ADD_FAILURE() << "level " << level << " row " << r << " column " << k << ": " << g.Maze.Read(r, k, level)
                        << ", expected " << expected;
      }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFiles, testing::ValuesIn(LoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST(CellCodes, ExactlyTenArePassable) {
  for (int code : {0, 1, 2, 201, 202, 203, 204, 205, 300, 301}) EXPECT_TRUE(IsPassable(code)) << code;
  for (int code : {-1, 3, 10, 29, 70, 88, 89, 200, 206, 299, 302}) EXPECT_FALSE(IsPassable(code)) << code;
}

// The levels that ship beside the program (the tests run in data/) load,
// and each can be played to its end: the hero's start and the ghosts' way
// out are open, and every pellet the level-end scan counts can be reached
// from the start, through the tunnel if need be, without leaving the maze.
TEST(ShippedLevels, LoadAndCanBeCleared) {
  TestGame t;
  Game& g = t.g();
  ASSERT_NO_THROW(LoadLevels(g));
  for (int level = 1; level <= 16; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    auto cell = [&](int r, int k) { return g.Maze.Read(r, k, level); };
    // Where the hero lands beside the last row's other mouth, as the tunnel takes him.
    auto beside = [&](int mouth, int side) {
      std::pair<int, int> to{0, 0};
      for (int r = 1; r <= 20; ++r)
        for (int k = 1; k <= 32; ++k)
          if (cell(r, k) == mouth) {
            to = {r, k + side};
            break;
          }
      return to;
    };
    for (int r : {10, 8, 7, 6}) EXPECT_TRUE(IsPassable(cell(r, 16))) << "row " << r << ", column 16";

    std::set<std::pair<int, int>> reached = {{10, 16}};
    std::queue<std::pair<int, int>> todo;
    todo.push({10, 16});
    while (!todo.empty()) {
      const auto [r, k] = todo.front();
      todo.pop();
      std::vector<std::pair<int, int>> next;
      if (cell(r, k) == 300) next = {beside(301, -1), {r, k + 1}};
      else if (cell(r, k) == 301) next = {beside(300, 1), {r, k - 1}};
      else next = {{r - 1, k}, {r + 1, k}, {r, k - 1}, {r, k + 1}};
      for (const auto& n : next) {
        if (!IsPassable(cell(n.first, n.second)) || !reached.insert(n).second) continue;
        ASSERT_TRUE(n.first >= 1 && n.first <= 20 && n.second >= 1 && n.second <= 32)
            << "the hero gets out of the maze at row " << n.first << ", column " << n.second;
        todo.push(n);
      }
    }
    int pellets = 0;
    for (int r = 1; r <= 18; ++r)
      for (int k = 1; k <= 30; ++k)
        if (cell(r, k) == 2) {
          ++pellets;
          EXPECT_TRUE(reached.count({r, k})) << "pellet out of reach at row " << r << ", column " << k;
        }
    EXPECT_GT(pellets, 0);
  }
}
