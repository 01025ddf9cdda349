// Windows bitmaps: the game's pictures travel as BMP files, the art
// generator and the level compiler write them, and the headless backend
// saves frames as BMP.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/image.h"

// Reads an uncompressed 24- or 32-bit BMP (bottom-up or top-down). A file
// that is not one gives std::runtime_error, never a read out of bounds.
Image DecodeBmp(std::span<const std::uint8_t> bytes);

// A 24-bit bottom-up BMP, rows padded to four bytes, no resolution given.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Writes the file; returns false with the reason in error when it cannot.
bool WriteBmp(const std::string& path, const Image& image, std::string& error);
