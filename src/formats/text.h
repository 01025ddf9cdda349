// What the readers of the game's text files (its catalogues of words, the
// player's settings) share in reading a line.
#pragma once

#include <string_view>

// The line without the blanks and tabs around it, nor the CR of a line
// written on Windows.
constexpr std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
