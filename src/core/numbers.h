// Numbers read from the command line and from demos: the whole text is the
// number, with nothing before or after it.
#pragma once

#include <charconv>
#include <string_view>

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end && !text.empty();
}

// A period of the game timer: 1 to 1000 milliseconds.
inline bool ParseTickMs(std::string_view text, double& ms) { return ParseNumber(text, ms) && ms >= 1 && ms <= 1000; }
