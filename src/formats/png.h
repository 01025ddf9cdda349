// PNG pictures, through libpng: the golden frames of the tests are kept as
// PNG, screenshots are saved as PNG, and so are the program's icons.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "formats/image.h"

// The PNG file of the picture, in memory; false with the reason in error.
// Whoever saves it writes the bytes (the player's pictures through
// WriteUserFile, platform/user_files.h, which never leaves one half-written).
bool EncodePng(const Image& image, std::string& bytes, std::string& error);
// Reads an 8-bit RGB or RGBA PNG (an RGBA one with Alpha); false with the reason in error on anything else or a broken file.
bool ReadPng(const std::string& path, Image& image, std::string& error);
// The same from a PNG file's bytes in memory (the program's embedded icons); name is for the error.
bool ReadPngBytes(std::span<const std::uint8_t> bytes, const std::string& name, Image& image, std::string& error);
