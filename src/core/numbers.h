// Numbers read from the command line and from demos: the whole text is the
// number, with nothing before or after it.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
#ifndef __cpp_lib_to_chars
  // A library without from_chars for fractions (the web edition's): strtod
  // on the same plain decimal forms, nothing before or after.
  if constexpr (std::is_floating_point_v<T>) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != text.npos || text[0] == '+') return false;
    const std::string copy(text);
    char* stop = nullptr;
    out = static_cast<T>(std::strtod(copy.c_str(), &stop));
    return stop == copy.c_str() + copy.size();
  } else
#endif
  {
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end && !text.empty();
  }
}

// The fewest digits that read back as the same number.
inline std::string ShortestText(double v) {
  char text[32];
#ifdef __cpp_lib_to_chars
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
#else
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
#endif
}

// A period of the game timer: 1 to 1000 milliseconds.
inline bool ParseTickMs(std::string_view text, double& ms) { return ParseNumber(text, ms) && ms >= 1 && ms <= 1000; }
