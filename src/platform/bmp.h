// Windows bitmaps: the pictures travel as BMP files, and the headless
// backend saves frames as BMP.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/surface.h"

// Reads an uncompressed 24- or 32-bit BMP (bottom-up or top-down). A file
// that is not one gives std::runtime_error, never a read out of bounds.
Picture DecodeBmp(std::span<const std::uint8_t> bytes);

// A 24-bit bottom-up BMP of the whole surface.
std::vector<std::uint8_t> EncodeBmp(const Surface& surface);
void SaveBmp(const Surface& surface, const std::string& path);
