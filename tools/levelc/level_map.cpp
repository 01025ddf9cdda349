#include "level_map.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <queue>
#include <sstream>

#include "wall_pieces.h"

namespace levelc {

const std::array<MapChar, 7> MapLegend = {{
    {'#', 10, "wall, its piece chosen from its neighbours"},  // 10 until the choice is made
    {'x', CodeHiddenWall, "wall that is not drawn"},
    {'.', CodePellet, "pellet"},
    {'o', CodePowerPellet, "power pellet"},
    {' ', CodeEmpty, "empty"},
    {'<', CodeTunnelLeft, "tunnel mouth at the left end of a row"},
    {'>', CodeTunnelRight, "tunnel mouth at the right end of the same row"},
}};

bool IsPassable(int code) {
  return code == CodeEmpty || code == CodePowerPellet || code == CodePellet ||
         (code >= 201 && code <= 205) || code == CodeTunnelLeft || code == CodeTunnelRight;
}

namespace {

const MapChar* FindChar(char ch) {
  for (const MapChar& m : MapLegend)
    if (m.ch == ch) return &m;
  return nullptr;
}

std::string Where(const std::string& name, int row, int col) {
  return name + ": row " + std::to_string(row) + ", column " + std::to_string(col) + ": ";
}

[[noreturn]] void Fail(const LevelMap& map, int row, int col, const std::string& what) {
  throw MapError(Where(map.name, row, col) + what);
}

bool InFile(int row, int col) { return row >= 1 && row <= MapRows && col >= 1 && col <= MapCols; }
bool InField(int row, int col) {
  return row >= 1 && row <= FieldRows && col >= 1 && col <= FieldCols;
}

// Outside the file the game's maze reads as empty, which lets a sprite walk on.
int CodeAt(const LevelCodes& codes, int row, int col) {
  return InFile(row, col) ? codes[row - 1][col - 1] : CodeEmpty;
}
bool PassableAt(const LevelCodes& codes, int row, int col) {
  return IsPassable(CodeAt(codes, row, col));
}

constexpr int StepRow[4] = {0, 0, -1, 1};  // right, left, up, down, as the wall edges
constexpr int StepCol[4] = {1, -1, 0, 0};

bool IsMouth(int code) { return code == CodeTunnelLeft || code == CodeTunnelRight; }

// The ghosts' start and the door above it: a pocket the ghosts leave upwards.
bool InGhostHouse(int row, int col) {
  return col == HouseCol && (row == HouseRow || row == HouseRow - 1);
}

// The ways a sprite can leave a passable cell: its open neighbours in the maze, the ghost
// house aside (it leads nowhere), and for a tunnel mouth the way through to the other side.
int WaysOut(const LevelCodes& codes, int row, int col) {
  int ways = IsMouth(CodeAt(codes, row, col)) ? 1 : 0;
  for (int e = 0; e < 4; ++e) {
    int r = row + StepRow[e], c = col + StepCol[e];
    if (InFile(r, c) && PassableAt(codes, r, c) && !InGhostHouse(r, c)) ++ways;
  }
  return ways;
}

// Where the game puts a sprite that touches a mouth: it searches rows 1-20 for the other
// mouth and keeps the last row that has one, taking the first such cell of that row; a
// 300 leads to the cell left of the 301, a 301 to the cell right of the 300.
bool TunnelExit(const LevelCodes& codes, int mouthCode, int& row, int& col) {
  int other = mouthCode == CodeTunnelLeft ? CodeTunnelRight : CodeTunnelLeft;
  bool found = false;
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= MapCols; ++c)
      if (codes[r - 1][c - 1] == other) {
        row = r;
        col = other == CodeTunnelRight ? c - 1 : c + 1;
        found = true;
        break;
      }
  return found;
}

void CheckPellets(const LevelMap& map) {
  int pellets = 0;
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= MapCols; ++c) {
      char ch = map.At(r, c);
      if (ch != '.' && ch != 'o') continue;
      if (r > FieldRows || c > PelletCols)
        Fail(map, r, c, "pellets belong in rows 1-18, columns 1-30, where the level-end count looks");
      if (ch == '.') ++pellets;
    }
  if (pellets == 0) Fail(map, StartRow, StartCol, "no pellet in the level: it would end at once");
}

void CheckFixedPlaces(const LevelMap& map, const LevelCodes& codes) {
  char start = map.At(StartRow, StartCol);
  if (start != '.' && start != ' ')
    Fail(map, StartRow, StartCol, "the hero's start and bonus cell must hold a pellet or be empty");
  for (int r : {HouseRow, HouseRow - 1, HouseRow - 2}) {
    int code = codes[r - 1][HouseCol - 1];
    if (!IsPassable(code) || IsMouth(code))
      Fail(map, r, HouseCol, "the ghosts leave their house through here: it must be open");
  }
}

void CheckTunnels(const LevelMap& map, const LevelCodes& codes) {
  int tunnelRows = 0;
  for (int r = 1; r <= MapRows; ++r) {
    std::vector<int> left, right;
    for (int c = 1; c <= MapCols; ++c) {
      if (codes[r - 1][c - 1] == CodeTunnelLeft) left.push_back(c);
      if (codes[r - 1][c - 1] == CodeTunnelRight) right.push_back(c);
    }
    if (left.empty() && right.empty()) continue;
    if (++tunnelRows > 1)
      Fail(map, r, left.empty() ? right[0] : left[0],
           "a second tunnel row: the game sends every mouth to the last row's partner");
    if (left.size() != 1 || right.size() != 1)
      Fail(map, r, std::min(left.empty() ? MapCols : left[0], right.empty() ? MapCols : right[0]),
           "a tunnel row needs exactly one '<' and one '>'");
    int in = left[0], out = right[0];
    if (in > out) Fail(map, r, in, "the '<' mouth must lie left of the '>' mouth");
    for (int c : {in, out}) {
      if (r > FieldRows || c > FieldCols) Fail(map, r, c, "a tunnel mouth outside the play field");
      if (PassableAt(codes, r - 1, c) || PassableAt(codes, r + 1, c))
        Fail(map, r, c, "a tunnel mouth needs walls above and below it");
    }
    if (InFile(r, in - 1) && PassableAt(codes, r, in - 1))
      Fail(map, r, in - 1, "the '<' mouth must be the left end of its row");
    if (InFile(r, out + 1) && PassableAt(codes, r, out + 1))
      Fail(map, r, out + 1, "the '>' mouth must be the right end of its row");
    for (int c : {in + 1, out - 1}) {
      int code = CodeAt(codes, r, c);
      if (!IsPassable(code) || IsMouth(code))
        Fail(map, r, c, "a sprite leaves the tunnel here: it must be open");
    }
  }
}

// Cells a sprite can stand in, indexed [row][column] from 0 to one past the map.
using Reached = std::vector<std::vector<bool>>;

// Walks everywhere a sprite can go from the hero's start, through the tunnel as the game
// does; a step out of the play field means the border is open.
Reached CheckReach(const LevelMap& map, const LevelCodes& codes) {
  Reached seen(MapRows + 2, std::vector<bool>(MapCols + 2, false));
  std::queue<std::pair<int, int>> todo;
  auto visit = [&](int r, int c) {
    if (!seen[r][c]) {
      seen[r][c] = true;
      todo.push({r, c});
    }
  };
  visit(StartRow, StartCol);
  while (!todo.empty()) {
    auto [r, c] = todo.front();
    todo.pop();
    int code = codes[r - 1][c - 1];
    if (IsMouth(code)) {  // a sprite that touches a mouth comes out beside the other one
      int er = 0, ec = 0;
      if (!TunnelExit(codes, code, er, ec)) Fail(map, r, c, "a tunnel mouth without its partner");
      if (!InField(er, ec)) Fail(map, r, c, "this tunnel leads out of the play field");
      visit(er, ec);
      continue;
    }
    for (int e = 0; e < 4; ++e) {
      int nr = r + StepRow[e], nc = c + StepCol[e];
      if (!PassableAt(codes, nr, nc)) continue;
      if (!InField(nr, nc))
        Fail(map, r, c,
             "the border is open here: sprites can walk out of the play field (rows 1-18, "
             "columns 1-31)");
      visit(nr, nc);
    }
  }
  if (!seen[HouseRow][HouseCol])
    Fail(map, HouseRow, HouseCol, "the ghost house cannot be reached from the hero's start");
  for (int r = 1; r <= FieldRows; ++r)
    for (int c = 1; c <= PelletCols; ++c) {
      int code = codes[r - 1][c - 1];
      if ((code == CodePellet || code == CodePowerPellet) && !seen[r][c])
        Fail(map, r, c, "this pellet cannot be reached from the hero's start");
    }
  return seen;
}

// A chasing ghost that runs into a dead end while the hero lies beyond its closed end
// stands there facing the wall: its way back is the one way it never takes. So every
// cell a sprite can reach needs a second way out; only the ghost house may be a pocket.
void CheckDeadEnds(const LevelMap& map, const LevelCodes& codes, const Reached& seen) {
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= MapCols; ++c)
      if (seen[r][c] && !InGhostHouse(r, c) && WaysOut(codes, r, c) < 2)
        Fail(map, r, c,
             "a dead end, one way out (the ghost house does not count): a ghost that runs in "
             "can stand stuck facing the wall");
}

void ChooseWalls(const LevelMap& map, LevelCodes& codes) {
  auto drawn = [&](int r, int c) { return InFile(r, c) && map.At(r, c) == '#'; };
  std::vector<WallCell> cells;
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= MapCols; ++c) {
      if (!drawn(r, c)) continue;
      WallCell cell;
      cell.row = r;
      cell.col = c;
      for (int e = 0; e < 4; ++e)
        if (drawn(r + StepRow[e], c + StepCol[e])) cell.neighbours |= 1u << e;
      // How many of the three cells on each side a sprite can stand in.
      for (int d = -1; d <= 1; ++d) {
        cell.openSide[EdgeUp] += InFile(r - 1, c + d) && PassableAt(codes, r - 1, c + d);
        cell.openSide[EdgeDown] += InFile(r + 1, c + d) && PassableAt(codes, r + 1, c + d);
        cell.openSide[EdgeLeft] += InFile(r + d, c - 1) && PassableAt(codes, r + d, c - 1);
        cell.openSide[EdgeRight] += InFile(r + d, c + 1) && PassableAt(codes, r + d, c + 1);
      }
      cells.push_back(cell);
    }
  std::vector<int> chosen;
  try {
    chosen = ChooseWallCodes(cells);
  } catch (const std::runtime_error& e) {
    throw MapError(map.name + ": " + e.what());
  }
  for (size_t i = 0; i < cells.size(); ++i) codes[cells[i].row - 1][cells[i].col - 1] = chosen[i];
}

}  // namespace

LevelMap ParseMap(const std::string& name, const std::string& text) {
  LevelMap map;
  map.name = name;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number > MapRows) {
      if (line.empty()) continue;  // blank lines after the map are harmless
      throw MapError(name + ": line " + std::to_string(number) + ": a map has only " +
                     std::to_string(MapRows) + " rows");
    }
    if (int(line.size()) != MapCols)
      throw MapError(name + ": line " + std::to_string(number) + ": a row has " +
                     std::to_string(MapCols) + " characters, this one " +
                     std::to_string(line.size()));
    for (int c = 1; c <= MapCols; ++c)
      if (!FindChar(line[c - 1]))
        throw MapError(Where(name, number, c) + "unknown map character '" +
                       std::string(1, line[c - 1]) + "'");
    map.lines.push_back(line);
  }
  if (int(map.lines.size()) != MapRows)
    throw MapError(name + ": a map has " + std::to_string(MapRows) + " rows, this one " +
                   std::to_string(map.lines.size()));
  return map;
}

LevelMap ReadMap(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw MapError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMap(file.filename().string(), text.str());
}

LevelCodes CompileMap(const LevelMap& map) {
  LevelCodes codes{};
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= MapCols; ++c) codes[r - 1][c - 1] = FindChar(map.At(r, c))->code;
  CheckPellets(map);
  CheckFixedPlaces(map, codes);
  CheckTunnels(map, codes);
  CheckDeadEnds(map, codes, CheckReach(map, codes));
  ChooseWalls(map, codes);
  return codes;
}

std::string LevelFileText(const LevelCodes& codes) {
  std::string text;
  for (const auto& row : codes)
    for (int code : row) text += std::to_string(code) + "\r\n";
  return text;
}

MapFigures MeasureMap(const LevelCodes& codes) {
  MapFigures f;
  for (int r = 1; r <= FieldRows; ++r)
    for (int c = 1; c <= FieldCols; ++c) {
      int code = codes[r - 1][c - 1];
      if (code == CodePellet) ++f.pellets;
      if (code == CodePowerPellet) ++f.powerPellets;
      if (code == CodeTunnelLeft) f.tunnelRow = r;
      if (!IsPassable(code) || IsMouth(code) || InGhostHouse(r, c)) continue;
      if (WaysOut(codes, r, c) >= 3) ++f.junctions;
    }
  return f;
}

std::vector<std::string> CompileFolder(const std::filesystem::path& maps,
                                       const std::filesystem::path& out) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(maps))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) throw MapError(maps.string() + ": no .txt maps in this folder");
  std::map<std::string, std::string> made;
  for (const auto& file : files)
    made[file.stem().string() + ".inc"] = LevelFileText(CompileMap(ReadMap(file)));
  std::filesystem::create_directories(out);
  std::vector<std::string> written;
  for (const auto& [name, text] : made) {
    std::ofstream f(out / name, std::ios::binary);
    f << text;
    if (!f.flush()) throw MapError((out / name).string() + ": cannot be written");
    written.push_back(name);
  }
  return written;
}

}  // namespace levelc
