#include "wall_pieces.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

namespace levelc {

namespace {

// Spans along an edge, in pixels of the cell.
constexpr Span Shut{};           // the piece does not go on here
constexpr Span Full{1, 8};       // a thick bar: rims at pixel 1 and pixel 8
constexpr Span Near{1, 4};       // a thin bar in the upper or left half
constexpr Span Far{5, 8};        // a thin bar in the lower or right half
constexpr Span ToEnd{1, 9};      // a block side that runs on into the block's far half
constexpr Span FromStart{0, 8};  // a block side coming from the block's near half

constexpr Edge Opposite[EdgeCount] = {EdgeLeft, EdgeRight, EdgeDown, EdgeUp};
constexpr int StepRow[EdgeCount] = {0, 0, -1, 1};
constexpr int StepCol[EdgeCount] = {1, -1, 0, 0};

}  // namespace

// The edges are listed right, left, up, down. A thick piece fills its cell between rims at
// pixels 1 and 8 and runs to every edge it goes on through, so thick bars meet thick bars
// along pixels 1 to 8. The four block corners also fill the quarter between their two
// edges, so a two-by-two block is one solid piece. A thin bar is four pixels wide and
// touches an edge in the half it lies in; a thin corner joins a bar of one half across
// with a bar of one half down. A joint carries a thin bar straight through and lets a thick
// bar leave it on the side the thin bar lies on.
const std::array<WallPiece, 39> WallPieces = {{
    {10, PieceKind::Block, {ToEnd, Shut, Shut, ToEnd}, "thick, rounded outer corner at the top left"},
    {11, PieceKind::Block, {Shut, ToEnd, Shut, FromStart}, "thick, rounded outer corner at the top right"},
    {12, PieceKind::Block, {FromStart, Shut, ToEnd, Shut}, "thick, rounded outer corner at the bottom left"},
    {13, PieceKind::Block, {Shut, FromStart, FromStart, Shut}, "thick, rounded outer corner at the bottom right"},
    {14, PieceKind::Thin, {Near, Near, Shut, Shut}, "thin bar in the upper half"},
    {15, PieceKind::Thin, {Far, Far, Shut, Shut}, "thin bar in the lower half"},
    {16, PieceKind::Thin, {Shut, Shut, Near, Near}, "thin bar in the left half"},
    {17, PieceKind::Thin, {Shut, Shut, Far, Far}, "thin bar in the right half"},
    {18, PieceKind::Thin, {Far, Shut, Shut, Far}, "thin corner, lower-half bar and right-half bar"},
    {19, PieceKind::Thin, {Shut, Far, Shut, Near}, "thin corner, lower-half bar and left-half bar"},
    {20, PieceKind::Thin, {Shut, Near, Near, Shut}, "thin corner, upper-half bar and left-half bar"},
    {21, PieceKind::Thin, {Near, Shut, Far, Shut}, "thin corner, upper-half bar and right-half bar"},
    {22, PieceKind::Thick, {Shut, Full, Shut, Full}, "thick, outer corner top right, inner corner bottom left"},
    {23, PieceKind::Thick, {Full, Shut, Shut, Full}, "thick, outer corner top left, inner corner bottom right"},
    {24, PieceKind::Thick, {Full, Shut, Full, Shut}, "thick, outer corner bottom left, inner corner top right"},
    {25, PieceKind::Thick, {Shut, Full, Full, Shut}, "thick, outer corner bottom right, inner corner top left"},
    {26, PieceKind::Thick, {Full, Shut, Full, Full}, "thick, rim on the left, inner corners on the right"},
    {27, PieceKind::Thick, {Shut, Full, Full, Full}, "thick, rim on the right, inner corners on the left"},
    {28, PieceKind::Joint, {Full, Shut, Far, Far}, "right-half bar up and down, thick bar to the right"},
    {29, PieceKind::Joint, {Shut, Full, Near, Near}, "left-half bar up and down, thick bar to the left"},
    {70, PieceKind::Joint, {Far, Far, Shut, Full}, "lower-half bar across, thick bar downwards"},
    {71, PieceKind::Joint, {Near, Near, Full, Shut}, "upper-half bar across, thick bar upwards"},
    {72, PieceKind::Thin, {Shut, Near, Shut, Near}, "thin corner, upper-half bar and left-half bar, left and down"},
    {73, PieceKind::Thin, {Near, Shut, Shut, Far}, "thin corner, upper-half bar and right-half bar, right and down"},
    {74, PieceKind::Thin, {Shut, Near, Far, Shut}, "thin corner, right-half bar and upper-half bar, up and left"},
    {75, PieceKind::Thin, {Near, Shut, Near, Shut}, "thin corner, left-half bar and upper-half bar, up and right"},
    {76, PieceKind::Thin, {Shut, Near, Shut, Far}, "thin corner, upper-half bar and right-half bar, left and down"},
    {77, PieceKind::Thin, {Near, Shut, Shut, Near}, "thin corner, upper-half bar and left-half bar, right and down"},
    {78, PieceKind::Thin, {Shut, Far, Far, Shut}, "thin corner, right-half bar and lower-half bar, up and left"},
    {79, PieceKind::Thin, {Far, Shut, Near, Shut}, "thin corner, left-half bar and lower-half bar, up and right"},
    {81, PieceKind::Thick, {Shut, Full, Shut, Shut}, "thick end, rounded on the right"},
    {82, PieceKind::Thick, {Full, Shut, Shut, Shut}, "thick end, rounded on the left"},
    {83, PieceKind::Thick, {Shut, Shut, Full, Shut}, "thick end, rounded at the bottom"},
    {84, PieceKind::Thick, {Shut, Shut, Shut, Full}, "thick end, rounded at the top"},
    {85, PieceKind::Thick, {Full, Full, Full, Full}, "thick crossing"},
    {86, PieceKind::Thick, {Full, Full, Full, Shut}, "thick, rim at the bottom, inner corners at the top"},
    {87, PieceKind::Thick, {Full, Full, Shut, Full}, "thick, rim at the top, inner corners at the bottom"},
    {88, PieceKind::Thick, {Full, Full, Shut, Shut}, "thick straight piece across"},
    {89, PieceKind::Thick, {Shut, Shut, Full, Full}, "thick straight piece up and down"},
}};

const WallPiece* FindWallPiece(int code) {
  for (const WallPiece& piece : WallPieces)
    if (piece.code == code) return &piece;
  return nullptr;
}

namespace {

unsigned EdgesOf(const WallPiece& piece) {
  unsigned edges = 0;
  for (int e = 0; e < EdgeCount; ++e)
    if (piece.edge[e].open()) edges |= 1u << e;
  return edges;
}

// 1 when a thin bar along this pair of edges lies in the half facing the less open side,
// so that it would stand away from the corridor it borders.
int WrongHalf(const Span& span, int openNear, int openFar) {
  if (span == Near) return openFar > openNear ? 1 : 0;
  if (span == Far) return openNear > openFar ? 1 : 0;
  return 0;
}

}  // namespace

// A block corner costs nothing, so a two-by-two block is drawn solid. A thin bar is cheaper
// than a thick one, so single walls that close a ring are drawn thin, and each thin bar
// wants the half next to the corridor it borders: then every corridor looks as wide,
// whether its walls are thin, thick or blocks. Thick bars are what is left where thin
// bars cannot go: rounded ends, branches and crossings.
int PieceCost(const WallPiece& piece, const WallCell& cell) {
  switch (piece.kind) {
    case PieceKind::Block: return 0;
    case PieceKind::Joint: return 1;
    case PieceKind::Thick: return 2;
    case PieceKind::Thin: break;
  }
  const Span& across = piece.edge[EdgeLeft].open() ? piece.edge[EdgeLeft] : piece.edge[EdgeRight];
  const Span& upDown = piece.edge[EdgeUp].open() ? piece.edge[EdgeUp] : piece.edge[EdgeDown];
  return 1 + 2 * WrongHalf(across, cell.openSide[EdgeUp], cell.openSide[EdgeDown]) +
         2 * WrongHalf(upDown, cell.openSide[EdgeLeft], cell.openSide[EdgeRight]);
}

namespace {

using Domain = std::uint64_t;  // bit i: WallPieces[i] is still possible here
constexpr int Unreached = std::numeric_limits<int>::max();

struct Component {
  std::vector<int> cells;                        // indices into the cell list, in search order
  std::vector<std::array<int, EdgeCount>> next;  // per member: member index of each neighbour, or -1
  std::vector<std::array<int, 39>> cost;         // per member and piece
};

class Search {
 public:
  Search(const Component& c, std::vector<int> fallback, int fallbackCost)
      : c_(c), bestCost_(fallbackCost), bestPick_(std::move(fallback)) {
    for (int a = 0; a < 39; ++a)
      for (int e = 0; e < EdgeCount; ++e)
        for (int b = 0; b < 39; ++b)
          if (WallPieces[a].edge[e] == WallPieces[b].edge[Opposite[e]])
            meets_[a][e] |= Domain(1) << b;
  }

  // The cheapest choice found, at worst the fallback (all thick, which always fits).
  std::vector<int> Run(std::vector<Domain> start) {
    if (Settle(start)) Dive(start);
    return bestPick_;
  }

 private:
  static constexpr long NodeBudget = 200000;

  // Removes pieces that no piece of a neighbour can meet, until nothing changes.
  // False when some cell is left with no piece.
  bool Settle(std::vector<Domain>& dom) const {
    bool changed = true;
    while (changed) {
      changed = false;
      for (size_t m = 0; m < dom.size(); ++m) {
        for (int e = 0; e < EdgeCount; ++e) {
          int n = c_.next[m][e];
          if (n < 0) continue;
          Domain keep = 0;
          for (int a = 0; a < 39; ++a)
            if ((dom[m] >> a & 1) && (dom[n] & meets_[a][e])) keep |= Domain(1) << a;
          if (keep != dom[m]) {
            dom[m] = keep;
            changed = true;
            if (keep == 0) return false;
          }
        }
      }
    }
    return true;
  }

  int LowerBound(const std::vector<Domain>& dom) const {
    int sum = 0;
    for (size_t m = 0; m < dom.size(); ++m) {
      int low = Unreached;
      for (int a = 0; a < 39; ++a)
        if (dom[m] >> a & 1) low = std::min(low, c_.cost[m][a]);
      sum += low;
    }
    return sum;
  }

  void Dive(const std::vector<Domain>& dom) {
    if (++nodes_ > NodeBudget) return;
    int bound = LowerBound(dom);
    if (bound >= bestCost_) return;
    int open = -1;
    for (size_t m = 0; m < dom.size(); ++m)
      if (dom[m] & (dom[m] - 1)) {
        open = int(m);
        break;
      }
    if (open < 0) {  // every cell holds one piece, all meeting their neighbours
      bestCost_ = bound;
      bestPick_.assign(dom.size(), 0);
      for (size_t m = 0; m < dom.size(); ++m)
        while (!(dom[m] >> bestPick_[m] & 1)) ++bestPick_[m];
      return;
    }
    std::vector<int> order;
    for (int a = 0; a < 39; ++a)
      if (dom[open] >> a & 1) order.push_back(a);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return c_.cost[open][a] < c_.cost[open][b]; });
    for (int a : order) {
      std::vector<Domain> tried = dom;
      tried[open] = Domain(1) << a;
      if (Settle(tried)) Dive(tried);
    }
  }

  const Component& c_;
  long nodes_ = 0;
  int bestCost_;
  std::vector<int> bestPick_;
  Domain meets_[39][EdgeCount] = {};  // pieces that meet piece a across edge e
};

}  // namespace

std::vector<int> ChooseWallCodes(const std::vector<WallCell>& cells) {
  std::map<std::pair<int, int>, int> at;
  for (size_t i = 0; i < cells.size(); ++i) at[{cells[i].row, cells[i].col}] = int(i);

  std::vector<int> codes(cells.size(), 0);
  std::vector<bool> done(cells.size(), false);
  for (size_t first = 0; first < cells.size(); ++first) {
    if (done[first]) continue;
    // Gather the wall cells joined to this one, nearest first, so that the search settles
    // a run of wall before it moves on.
    Component c;
    std::map<int, int> member;
    c.cells.push_back(int(first));
    member[int(first)] = 0;
    done[first] = true;
    for (size_t k = 0; k < c.cells.size(); ++k) {
      const WallCell& cell = cells[c.cells[k]];
      for (int e = 0; e < EdgeCount; ++e) {
        if (!(cell.neighbours >> e & 1)) continue;
        auto it = at.find({cell.row + StepRow[e], cell.col + StepCol[e]});
        if (it == at.end()) throw std::logic_error("wall neighbour missing from the list");
        if (!done[it->second]) {
          done[it->second] = true;
          member[it->second] = int(c.cells.size());
          c.cells.push_back(it->second);
        }
      }
    }
    std::vector<Domain> start(c.cells.size(), 0);
    c.next.resize(c.cells.size());
    c.cost.resize(c.cells.size());
    for (size_t m = 0; m < c.cells.size(); ++m) {
      const WallCell& cell = cells[c.cells[m]];
      for (int e = 0; e < EdgeCount; ++e) {
        c.next[m][e] = -1;
        if (cell.neighbours >> e & 1)
          c.next[m][e] = member[at[{cell.row + StepRow[e], cell.col + StepCol[e]}]];
      }
      for (int a = 0; a < 39; ++a) {
        c.cost[m][a] = PieceCost(WallPieces[a], cell);
        if (EdgesOf(WallPieces[a]) == cell.neighbours) start[m] |= Domain(1) << a;
      }
      if (start[m] == 0)
        throw std::runtime_error("row " + std::to_string(cell.row) + ", column " +
                                 std::to_string(cell.col) +
                                 ": a wall with no wall beside it; no wall piece fits");
    }
    // Thick bars fit every wall one cell wide, so they are the choice to beat.
    std::vector<int> thick(c.cells.size(), 0);
    int thickCost = 0;
    for (size_t m = 0; m < c.cells.size(); ++m) {
      while (!(start[m] >> thick[m] & 1) || WallPieces[thick[m]].kind != PieceKind::Thick)
        ++thick[m];
      thickCost += c.cost[m][thick[m]];
    }
    std::vector<int> pick = Search(c, thick, thickCost + 1).Run(start);
    for (size_t m = 0; m < c.cells.size(); ++m) codes[c.cells[m]] = WallPieces[pick[m]].code;
  }
  return codes;
}

}  // namespace levelc
