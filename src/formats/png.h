// PNG pictures, through libpng: the golden frames of the tests are kept as
// PNG, screenshots are saved as PNG, and so are the program's icons.
#pragma once
#include <string>

#include "formats/image.h"

// The PNG file of the picture, in memory; false with the reason in error.
bool EncodePng(const Image& image, std::string& bytes, std::string& error);
// Writes through a temporary file beside path and a rename, so a picture is never half-written.
// On failure returns false and says why in error (nothing is left behind).
bool WritePng(const std::string& path, const Image& image, std::string& error);
// Reads an 8-bit RGB or RGBA PNG (an RGBA one with Alpha); false with the reason in error on anything else or a broken file.
bool ReadPng(const std::string& path, Image& image, std::string& error);
