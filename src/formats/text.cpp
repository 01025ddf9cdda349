// Showing what a reader read in a message, so that a file shared by
// another player cannot drive the terminal the message lands in.
#include "formats/text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 character s begins with, or 0 when it begins with
// no whole, printable one (a C1 control is no printable character).
std::size_t PrintableUtf8(std::string_view s) {
  const auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? (lead <= 0xF4 ? 4 : 0) : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(1);
  if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

}  // namespace

std::string Shown(std::string_view text, std::size_t mostCharacters) {
  std::string shown;
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size() && characters < mostCharacters; ++characters) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      shown += text[at++];
    } else if (const std::size_t length = PrintableUtf8(text.substr(at))) {
      shown.append(text.substr(at, length));
      at += length;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
      ++at;
    }
  }
  if (at < text.size()) shown += "...";
  return shown;
}
