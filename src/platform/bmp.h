// Frames as bitmaps: the headless backend saves the surface as BMP, and the
// tests read such frames back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "platform/surface.h"

// The whole surface as a picture in memory.
Image SurfaceImage(const Surface& surface);

// A 24-bit bottom-up BMP of the whole surface.
std::vector<std::uint8_t> EncodeBmp(const Surface& surface);
// Throws std::runtime_error with the reason when the file cannot be written.
void SaveBmp(const Surface& surface, const std::string& path);
