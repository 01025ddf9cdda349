// The wall pieces of the maze and how the level compiler picks one for every wall cell.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace levelc {

// The four edges of a cell through which a wall piece can go on into its neighbour.
enum Edge { EdgeRight, EdgeLeft, EdgeUp, EdgeDown };
constexpr int EdgeCount = 4;

// Where a piece touches one edge of its cell: the pixels from..to (0 to 9, counted along
// the edge, left to right or top to bottom). A closed edge has from = to = -1.
struct Span {
  int from = -1;
  int to = -1;
  bool open() const { return from >= 0; }
  friend bool operator==(const Span&, const Span&) = default;
};

// What a piece is made of; it sets what it costs to choose it (see PieceCost).
enum class PieceKind {
  Block,  // a corner of a thick block two cells deep (10 to 13)
  Thick,  // a thick bar one cell wide: straight, bend, branch, crossing or rounded end
  Thin,   // a thin bar in one half of the cell, straight or bent
  Joint,  // a thin bar that goes straight through, with a thick bar leaving it to one side
};

struct WallPiece {
  int code;                          // cell code in the level file
  PieceKind kind;
  std::array<Span, EdgeCount> edge;  // indexed by Edge
  const char* look;                  // the picture, as the art draws it
};

// Every wall piece the game can draw: codes 10 to 29, 70 to 79 and 81 to 89.
extern const std::array<WallPiece, 39> WallPieces;

// The piece with this code, or nullptr.
const WallPiece* FindWallPiece(int code);

// One cell of the wall-choice problem: which neighbours are drawn walls, and how open
// (passable) the three cells on each side are, which decides the half a thin bar lies in.
struct WallCell {
  int row = 0;
  int col = 0;
  unsigned neighbours = 0;                 // bit (1 << Edge) set where a drawn wall goes on
  std::array<int, EdgeCount> openSide{};   // passable cells among the three on that side
};

// Cost of drawing this cell with this piece; lower is better.
int PieceCost(const WallPiece& piece, const WallCell& cell);

// Chooses a piece for every cell so that, across every edge between two wall cells, both
// pictures touch the edge at exactly the same pixels; among those choices the cheapest.
// cells[i].neighbours must be consistent (a neighbour bit names another cell of the list).
// Returns the codes in the order of cells. Throws std::runtime_error naming the row and
// column of a wall cell for which no piece fits (a wall with no wall beside it).
std::vector<int> ChooseWallCodes(const std::vector<WallCell>& cells);

}  // namespace levelc
