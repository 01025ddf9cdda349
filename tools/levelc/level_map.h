// Readable level maps and their compilation into the game's level files.
//
// A map is a text file of 20 lines of 32 characters: the 20 rows of the maze, the 32
// columns of each row, one character per cell. Row 1 is the top line, column 1 the first
// character. Lines may end in LF or CR LF.
//
//   '#'  wall; the compiler picks its piece (codes 10-29, 70-79, 81-89) from its neighbours
//   'x'  wall that is not drawn (code -1): blocks like a wall, shows nothing
//   '.'  pellet (code 2)
//   'o'  power pellet (code 1)
//   ' '  empty (code 0)
//   '<'  tunnel mouth 300, the left end of a tunnel row
//   '>'  tunnel mouth 301, the right end of the same row
//
// Rows 1-18 and columns 1-31 are what the player sees; rows 19 and 20 lie under the status
// line and column 32 is never drawn, so nothing may reach them.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelc {

constexpr int MapRows = 20;
constexpr int MapCols = 32;
constexpr int FieldRows = 18;   // rows 1-18 are drawn and played in
constexpr int FieldCols = 31;   // columns 1-31 are drawn
constexpr int PelletCols = 30;  // the level-end count looks at columns 1-30 only

// Fixed places of every level.
constexpr int StartRow = 10, StartCol = 16;  // the hero's start and the bonus cell
constexpr int HouseRow = 8, HouseCol = 16;   // the ghosts' start; they leave up through rows 7, 6

// Cell codes of the level file.
constexpr int CodeEmpty = 0, CodePowerPellet = 1, CodePellet = 2;
constexpr int CodeTunnelLeft = 300, CodeTunnelRight = 301, CodeHiddenWall = -1;

struct MapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A map as read: lines[r - 1][c - 1] is the character of row r, column c.
struct LevelMap {
  std::string name;  // the file name, for messages
  std::vector<std::string> lines;
  char At(int row, int col) const { return lines[row - 1][col - 1]; }
};

// One compiled level: code[r - 1][c - 1] is the cell code of row r, column c.
using LevelCodes = std::array<std::array<int, MapCols>, MapRows>;

// The legend, one entry per map character.
struct MapChar {
  char ch;
  int code;  // the cell code; walls ('#') get theirs from ChooseWallCodes
  const char* meaning;
};
extern const std::array<MapChar, 7> MapLegend;

// Reads a map from text (name is used in messages). Throws MapError for a wrong shape or
// an unknown character.
LevelMap ParseMap(const std::string& name, const std::string& text);
LevelMap ReadMap(const std::filesystem::path& file);

// Checks the rules the game relies on, and that the maze sets the ghosts no trap (every
// reachable cell but the ghost house has two ways out), and chooses the wall pieces.
// Throws MapError with the map's name, the row and the column of the first fault.
LevelCodes CompileMap(const LevelMap& map);

// The level file: 640 lines, one code each, row by row, each line ending in CR LF.
std::string LevelFileText(const LevelCodes& codes);

// What a finished level offers, for the designer's eye.
struct MapFigures {
  int pellets = 0;
  int powerPellets = 0;
  int junctions = 0;  // corridor cells with three or four ways out
  int tunnelRow = 0;  // 0 when the level has no tunnel
};
MapFigures MeasureMap(const LevelCodes& codes);

// Compiles every *.txt map of a folder into <name>.inc files of another folder; all maps
// are compiled before anything is written, so a faulty map leaves the output untouched.
// Returns the names of the files written.
std::vector<std::string> CompileFolder(const std::filesystem::path& maps,
                                       const std::filesystem::path& out);

bool IsPassable(int code);

}  // namespace levelc
