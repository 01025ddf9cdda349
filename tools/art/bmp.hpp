// Windows BMP files as the game embeds them: 24 bits per pixel, bottom-up,
// rows padded to four bytes, no resolution given.
#pragma once

#include <string>
#include <vector>

#include "picture.hpp"

namespace art {

std::vector<unsigned char> EncodeBmp(const Picture& p);
// Writes the file; returns false (and leaves a message in error) when it cannot.
bool WriteBmp(const std::string& path, const Picture& p, std::string& error);

}  // namespace art
