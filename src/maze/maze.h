// Level files, drawing the maze and starting a level.
#pragma once

#include <algorithm>
#include <array>
#include <istream>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/user_files.h"

struct Game;
class MazeStore;

// A level file that is missing, unreadable or malformed: names the file and
// the line ("level3.inc:12: what"), or the file alone when it cannot be read.
// The game cannot go on without it, and says so in its window.
struct LevelError : FileProblemError {
  explicit LevelError(FileProblem problem) : FileProblemError(std::move(problem), CannotGoOn, InWindow) {}
};

// The ten cell codes the hero and the ghosts may walk on: empty, power
// pellet, pellet, the five bonus items and the two tunnel mouths. Every
// other code is a wall, drawn or not.
constexpr std::array<int, 10> PassableCodes = {0, 1, 2, 201, 202, 203, 204, 205, 300, 301};

constexpr bool IsPassable(int code) {
  return std::find(PassableCodes.begin(), PassableCodes.end(), code) != PassableCodes.end();
}

// The maze row or column a pixel coordinate lies in, rounded down, also for
// a sprite partly off the left or top of the screen.
constexpr int CellOf(int pixel) { return pixel >= 0 ? pixel / 10 : -((9 - pixel) / 10); }

// The code of the cell under a pixel point, in the current level.
int CellUnder(const Game& g, int x, int y);

void LoadLevels(Game& g);
// Reads one level file's text into the plane of that level; a LevelError
// names the file and the line at fault.
void ReadLevel(std::istream& in, const std::string& file, MazeStore& store, int level);
void DrawCell(Game& g, int row, int col);
void RedrawMaze(Game& g);
void StartLevel(Game& g);
void ClearScreen(Game& g);
void EraseHero(Game& g);
void RedrawChangingCells(Game& g);
