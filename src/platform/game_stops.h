// The one way a fatal error leaves the program: an error that says why and
// with which exit status the program stops. Every reader whose error ends a
// run (a demo that is no demo, a level file that breaks in play, a SoundFont
// named that does not load) throws one, and the run catches it in one place
// (shell/run.cpp), which finishes the files it writes and tells the player.
#pragma once

#include <stdexcept>
#include <string>

// The program's exit statuses: 0 when the game ends as the player, a signal
// or the demo ends it; CannotGoOn when it cannot start or go on, a file it
// writes among them; Refused for what the command line gives it that it
// refuses before anything runs (an unknown option or bad value, a demo that
// is not one).
constexpr int CannotGoOn = 1, Refused = 2;

struct GameStops : std::runtime_error {
  // Where the player learns why. What the command line named (a demo, a
  // SoundFont, a file to write) is told where it was typed: on the terminal,
  // or on the page. A file of the game's own data that breaks once the game
  // runs is shown in its window with the data folder it lies in: a player
  // who started the game from the desktop's menu has no terminal to read.
  enum Shown { Told, InWindow };

  GameStops(int status, const std::string& why, Shown shown = Told)
      : std::runtime_error(why), Status(status), Where(shown) {}
  int Status;
  Shown Where;
};
