// A game on the headless backend, for tests: build it, set the few fields a
// case cares about, run one routine, and look at state, pixels, presents,
// sleeps and sounds.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_backend.h"

inline InputStates Keys(std::initializer_list<InputState> held) {
  InputStates s;
  for (InputState k : held) s.set(k);
  return s;
}

struct TestGame {
  HeadlessBackend Backend;
  std::unique_ptr<Game> G = std::make_unique<Game>(Backend);

  Game& g() { return *G; }
  // Every cell of the current level's rows 1..20, columns 1..32 set to one code.
  void FillLevel(int code, int level = 1) {
    for (int r = 1; r <= 20; ++r)
      for (int k = 1; k <= 32; ++k) G->Maze.Write(r, k, level, code);
  }
  // Lays a map into a level: one string per row from `firstRow`, one
  // character per column from column 1: '#' wall (code 88), '.' pellet (2),
  // 'o' power pellet (1), ' ' empty (0), '<' tunnel mouth 300, '>' 301.
  void LayMap(const std::vector<std::string>& rows, int firstRow = 1, int level = 1) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t k = 0; k < rows[i].size(); ++k) {
        int code = 0;
        switch (rows[i][k]) {
          case '#': code = 88; break;
          case '.': code = 2; break;
          case 'o': code = 1; break;
          case '<': code = 300; break;
          case '>': code = 301; break;
          default: code = 0; break;
        }
        G->Maze.Write(static_cast<int>(firstRow + i), static_cast<int>(k + 1), level, code);
      }
  }
  Pixel At(int x, int y) const { return G->DXDraw1.Surface.At(x, y); }
  int Cell(int row, int col) const { return G->Maze.Read(row, col, G->Level); }
  // How many times a line of the sound log occurs.
  int CountSound(const std::string& line) const {
    int n = 0;
    for (const auto& s : Backend.Sounds) n += s == line;
    return n;
  }
};
