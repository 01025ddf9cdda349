// The level compiler: the wall pieces it picks, the maps it refuses, and that the level
// files in data/ are exactly what it makes from tools/levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_map.h"
#include "scratch_folder.h"
#include "wall_pieces.h"

namespace fs = std::filesystem;
using namespace levelc;

namespace {

// A playable map: a closed border, the ghost house at row 8, column 16 with its door
// above it, pellets everywhere else; rows 19 and 20 and column 32 are hidden walls.
std::vector<std::string> BaseRows() {
  std::vector<std::string> rows;
  rows.push_back("###############################x");
  for (int r = 2; r <= 17; ++r) rows.push_back("#.............................#x");
  rows.push_back("###############################x");
  rows.push_back("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
  rows.push_back("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
  rows[6].replace(13, 5, "## ##");  // row 7, columns 14-18
  rows[7].replace(13, 5, "#x x#");
  rows[8].replace(13, 5, "#####");
  return rows;
}

std::string Join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Puts a small picture into the base map with its top-left corner at (row, col).
std::vector<std::string> Stamp(std::vector<std::string> rows, int row, int col,
                               const std::vector<std::string>& picture) {
  for (size_t i = 0; i < picture.size(); ++i)
    rows[row - 1 + i].replace(col - 1, picture[i].size(), picture[i]);
  return rows;
}

LevelCodes Compile(const std::vector<std::string>& rows) {
  return CompileMap(ParseMap("fixture.txt", Join(rows)));
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr int DRow[4] = {0, 0, -1, 1};  // right, left, up, down
constexpr int DCol[4] = {1, -1, 0, 0};

}  // namespace

// ---------------------------------------------------------------------------------------
// Wall pieces chosen for small shapes, placed at row 12, column 4 of the base map with
// open floor around them. Expected codes row by row, -1 where the picture is not a wall.

struct ShapeCase {
  const char* name;
  std::vector<std::string> picture;
  std::vector<std::vector<int>> codes;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class LevelcWallShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LevelcWallShapes, PicksPiecesThatJoin) {
  const ShapeCase& c = GetParam();
  LevelCodes codes = Compile(Stamp(BaseRows(), 12, 4, c.picture));
  for (size_t r = 0; r < c.picture.size(); ++r)
    for (size_t k = 0; k < c.picture[r].size(); ++k) {
      if (c.picture[r][k] != '#') continue;
      EXPECT_EQ(codes[11 + r][3 + k], c.codes[r][k]) << c.name << " at " << r << "," << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelcWallShapes,
    ::testing::Values(
        ShapeCase{"block", {"##", "##"}, {{10, 11}, {12, 13}}},
        ShapeCase{"bar across", {"###"}, {{82, 88, 81}}},
        ShapeCase{"bar down", {"#", "#", "#"}, {{84}, {89}, {83}}},
        ShapeCase{"bend", {"##", "#."}, {{23, 81}, {83, -1}}},
        ShapeCase{"branch", {"###", ".#."}, {{82, 87, 81}, {-1, 83, -1}}},
        ShapeCase{"crossing", {".#.", "###", ".#."}, {{-1, 84, -1}, {82, 85, 81}, {-1, 83, -1}}},
        // A ring round a hidden wall is drawn thin, each bar in the half next to the floor.
        ShapeCase{"ring", {"###", "#x#", "###"}, {{77, 14, 76}, {16, -1, 17}, {79, 15, 78}}},
        // A thick bar may leave a thin ring only on the side its bar lies on.
        ShapeCase{"ring with a tail",
                  {"###.", "#x##", "###."},
                  {{77, 14, 76, -1}, {16, -1, 28, 81}, {79, 15, 78, -1}}},
        // Three cells wide and two deep has no solid picture: thick bars that still join.
        ShapeCase{"wide block", {"###", "###"}, {{23, 87, 22}, {24, 86, 25}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(LevelcWallShapes, BorderIsAThinRingHuggingTheFloorAndTakesSpurs) {
  LevelCodes plain = Compile(BaseRows());
  EXPECT_EQ(plain[0][0], 18);    // top left: lower-half bar meets right-half bar
  EXPECT_EQ(plain[0][4], 15);    // top: lower half
  EXPECT_EQ(plain[0][30], 19);   // top right
  EXPECT_EQ(plain[4][0], 17);    // left: right half
  EXPECT_EQ(plain[4][30], 16);   // right: left half
  EXPECT_EQ(plain[17][0], 21);   // bottom left
  EXPECT_EQ(plain[17][4], 14);   // bottom: upper half
  EXPECT_EQ(plain[17][30], 20);  // bottom right

  LevelCodes spur = Compile(Stamp(BaseRows(), 2, 8, {"#", "#"}));
  EXPECT_EQ(spur[0][7], 70);  // the border's thin bar goes on, a thick bar leaves downwards
  EXPECT_EQ(spur[1][7], 89);
  EXPECT_EQ(spur[2][7], 83);
}

// Every level of the game: each wall piece goes on exactly where its neighbours are walls,
// and across every edge between two wall cells both pictures touch the same pixels.
TEST(LevelcWallShapes, EveryLevelsPiecesMeetTheirNeighbours) {
  for (int level = 1; level <= 16; ++level) {
    fs::path map = fs::path(ZORBLIX_SOURCE_DIR) / "tools/levels" /
                   ("level" + std::to_string(level) + ".txt");
    LevelCodes codes = CompileMap(ReadMap(map));
    for (int r = 0; r < MapRows; ++r)
      for (int c = 0; c < MapCols; ++c) {
        const WallPiece* piece = FindWallPiece(codes[r][c]);
        if (!piece) continue;
        for (int e = 0; e < 4; ++e) {
          int nr = r + DRow[e], nc = c + DCol[e];
          const WallPiece* next = (nr >= 0 && nr < MapRows && nc >= 0 && nc < MapCols)
                                      ? FindWallPiece(codes[nr][nc])
                                      : nullptr;
          ASSERT_EQ(piece->edge[e].open(), next != nullptr)
              << "level " << level << " row " << r + 1 << " column " << c + 1;
          if (next) {
            int back = e ^ 1;  // right<->left, up<->down
            ASSERT_EQ(piece->edge[e], next->edge[back])
                << "level " << level << " row " << r + 1 << " column " << c + 1;
          }
        }
      }
  }
}

// ---------------------------------------------------------------------------------------
// Maps the compiler refuses, each with the place it names.

struct BadMap {
  const char* name;
  std::vector<std::string> rows;
  const char* where;  // the start of the message after the map's name
  const char* what;   // a piece of the message
};

std::vector<std::string> With(std::vector<std::tuple<int, int, char>> cells,
                              std::vector<std::string> rows = BaseRows()) {
  for (auto [r, c, ch] : cells) rows[r - 1][c - 1] = ch;
  return rows;
}

std::vector<std::string> ShortLine() {
  auto rows = BaseRows();
  rows[2].pop_back();
  return rows;
}

// A tunnel row 12: mouths in the border columns, walls above and below them.
std::vector<std::string> Tunnel() { return With({{12, 1, '<'}, {12, 31, '>'}}); }

void PrintTo(const BadMap& bad, std::ostream* os) { *os << bad.name; }

class LevelcRejectedMaps : public ::testing::TestWithParam<BadMap> {};

TEST_P(LevelcRejectedMaps, NamesTheMapAndThePlace) {
  const BadMap& bad = GetParam();
  try {
    Compile(bad.rows);
    FAIL() << bad.name << ": accepted";
  } catch (const MapError& e) {
    std::string message = e.what();
    EXPECT_EQ(message.rfind(std::string("fixture.txt: ") + bad.where, 0), 0u)
        << bad.name << ": " << message;
    EXPECT_NE(message.find(bad.what), std::string::npos) << bad.name << ": " << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelcRejectedMaps,
    ::testing::Values(
        BadMap{"short line", ShortLine(), "line 3", "32 characters"},
        BadMap{"unknown character", With({{4, 6, '?'}}), "row 4, column 6", "unknown map character"},
        BadMap{"wall on the start", With({{10, 16, '#'}, {10, 17, '#'}}), "row 10, column 16",
               "hero's start"},
        BadMap{"power pellet on the start", With({{10, 16, 'o'}}), "row 10, column 16",
               "hero's start"},
        BadMap{"ghost door shut", With({{7, 16, '#'}}), "row 7, column 16", "ghosts leave"},
        BadMap{"pellet in column 31", With({{5, 31, '.'}}), "row 5, column 31", "columns 1-30"},
        BadMap{"pellet under the status line", With({{19, 5, '.'}}), "row 19, column 5",
               "rows 1-18"},
        BadMap{"no pellets at all",
               [] {
                 auto rows = BaseRows();
                 for (auto& row : rows)
                   for (char& ch : row)
                     if (ch == '.') ch = ' ';
                 return rows;
               }(),
               "row 10, column 16", "no pellet"},
        BadMap{"hole in the side", With({{5, 1, ' '}}), "row 5, column 1", "border is open"},
        BadMap{"hole into the status line", With({{18, 5, ' '}, {19, 5, ' '}}),
               "row 18, column 5", "border is open"},
        BadMap{"walled-in pellet",
               Stamp(BaseRows(), 12, 4, {"###", "#.#", "###"}), "row 13, column 5",
               "cannot be reached"},
        BadMap{"ghost house cut off", With({{5, 16, '#'}, {6, 15, '#'}, {6, 17, '#'}}),
               "row 8, column 16", "ghost house"},
        BadMap{"lone wall", With({{4, 6, '#'}}), "row 4, column 6", "no wall piece fits"},
        BadMap{"dead end", Stamp(BaseRows(), 12, 4, {"###", "#.#"}), "row 13, column 5",
               "dead end"},
        // The ghost door is no way out: it leads into the house and back.
        BadMap{"dead end at the ghost door", With({{6, 15, '#'}, {6, 17, '#'}}),
               "row 6, column 16", "dead end"},
        // A mouth is a way through: the corridor into it is closed two cells in, not one.
        BadMap{"dead end beside a tunnel mouth",
               With({{11, 2, '#'}, {11, 3, '#'}, {11, 4, '#'}, {12, 4, '#'}, {13, 2, '#'},
                     {13, 3, '#'}, {13, 4, '#'}},
                    Tunnel()),
               "row 12, column 3", "dead end"},
        BadMap{"mouth without partner", With({{12, 1, '<'}}), "row 12, column 1", "exactly one"},
        BadMap{"mouths swapped", With({{12, 1, '>'}, {12, 31, '<'}}), "row 12, column 31",
               "left of"},
        BadMap{"mouth open above", With({{11, 1, ' '}}, Tunnel()), "row 12, column 1",
               "walls above and below"},
        BadMap{"floor left of the mouth",
               With({{12, 1, ' '}, {12, 2, '<'}, {11, 2, '#'}, {13, 2, '#'}}, Tunnel()),
               "row 12, column 1", "left end"},
        BadMap{"second tunnel row", With({{14, 1, '<'}, {14, 31, '>'}}, Tunnel()),
               "row 14, column 1", "second tunnel row"},
        BadMap{"tunnel exit walled", With({{12, 2, '#'}, {12, 3, '#'}}, Tunnel()),
               "row 12, column 2", "leaves the tunnel"}),
    [](const ::testing::TestParamInfo<BadMap>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

TEST(LevelcRejectedMaps, FaultyMapInAFolderWritesNothing) {
  const TempFolder folder("levelc-faulty");
  const fs::path& dir = folder.path;
  fs::create_directories(dir / "maps");
  std::ofstream(dir / "maps/level1.txt") << Join(BaseRows());
  std::ofstream(dir / "maps/level2.txt") << Join(With({{10, 16, '#'}, {10, 17, '#'}}));
  EXPECT_THROW(CompileFolder(dir / "maps", dir / "out"), MapError);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

// ---------------------------------------------------------------------------------------
// The committed level files.

TEST(LevelcFiles, TunnelMapCompilesAndLevelFileIsCrLfLines) {
  std::string text = LevelFileText(Compile(Tunnel()));
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      ASSERT_GT(i, 0u);
      ASSERT_EQ(text[i - 1], '\r');
      ++lines;
    }
  EXPECT_EQ(lines, size_t(MapRows * MapCols));
  // Row 12 starts at line 353: the 300 mouth, then the floor it leads out to.
  std::istringstream in(text);
  std::string line;
  for (int n = 1; n <= 353; ++n) std::getline(in, line);
  EXPECT_EQ(line, "300\r");
}

TEST(LevelcFiles, DataHoldsExactlyWhatTheCompilerMakes) {
  fs::path source = ZORBLIX_SOURCE_DIR;
  const TempFolder folder("levelc-data");
  const fs::path out = folder.path / "data";
  std::vector<std::string> made = CompileFolder(source / "tools/levels", out);
  ASSERT_EQ(made.size(), 16u);
  for (int level = 1; level <= 16; ++level) {
    std::string name = "level" + std::to_string(level) + ".inc";
    ASSERT_TRUE(fs::exists(out / name)) << name;
    EXPECT_EQ(ReadFile(source / "data" / name), ReadFile(out / name)) << name;
  }
}
