// What the readers of the game's text files (its catalogues of words, the
// player's settings, demos, levels) share in reading a line, and in showing
// what they read in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The line without the blanks and tabs around it, nor the CR of a line
// written on Windows.
constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// As much of a file's text as a message quotes: a line's worth.
constexpr std::size_t ShownCharacters = 60;
// As much of a path as a message names: the longest path the system takes.
constexpr std::size_t ShownPathCharacters = 4096;

// Text from a file, or a name from outside the program, as a message shows
// it: bytes a terminal would take for commands (escape sequences that retitle
// or clear it) and bytes that are no UTF-8 as \xNN, and no more than
// mostCharacters of it, with "..." when there was more.
std::string Shown(std::string_view text, std::size_t mostCharacters = ShownCharacters);

// A path as a message names it: escaped like Shown, and whole unless it is
// longer than any path can be.
inline std::string ShownPath(std::string_view path) { return Shown(path, ShownPathCharacters); }
