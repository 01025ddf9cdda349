// The maze store: a cell code for every row 1..22, column 1..34 and level
// 1..20. The level files fill rows 1..20 and columns 1..32 of levels 1..16.
// Sprites at the edge of the maze look at row or column 0, and the steps
// after the final victory run levels above 20: such reads give 0 (an empty
// cell) and writes there are dropped, so nothing reads outside the table.
#pragma once

#include <array>

class MazeStore {
 public:
  static constexpr int Rows = 22, Columns = 34, Levels = 20;

  int Read(int row, int col, int level) const {
    if (!Inside(row, col, level)) return 0;
    return cells_[Index(row, col, level)];
  }
  void Write(int row, int col, int level, int code) {
    if (Inside(row, col, level)) cells_[Index(row, col, level)] = code;
  }

 private:
  static bool Inside(int row, int col, int level) {
    return row >= 1 && row <= Rows && col >= 1 && col <= Columns && level >= 1 && level <= Levels;
  }
  static int Index(int row, int col, int level) { return ((level - 1) * Rows + (row - 1)) * Columns + (col - 1); }

  std::array<int, Rows * Columns * Levels> cells_{};
};
