// Level files, drawing the maze and starting a level.
#pragma once

#include <stdexcept>
#include <string>

struct Game;

// A level file that is missing, unreadable or malformed: names the file and the line.
struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void LoadLevels(Game& g);
void DrawCell(Game& g, int row, int col);
void RedrawMaze(Game& g);
void StartLevel(Game& g);
void ClearScreen(Game& g);
void EraseHero(Game& g);
void RedrawChangingCells(Game& g);
