// PNG pictures, through libpng: the golden frames of the tests are kept as
// PNG, screenshots are saved as PNG, and so are the program's icons.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "formats/image.h"

// How hard the packing tries. Smallest: every filter, the strongest
// compression, for the files the game keeps (golden frames, icons).
// Enlarged: for a picture enlarged from a small one (a screenshot), whose
// rows come in runs of equal ones: the "up" filter makes each repeat a row
// of zeros, and middle compression packs it about as small in a fifth of
// the time, so that a player's screenshots are saved as fast as he takes them.
enum class PngPacking { Smallest, Enlarged };

// The PNG file of the picture, in memory; false with the reason in error.
// Whoever saves it writes the bytes (the player's pictures through
// WriteUserFile, platform/user_files.h, which never leaves one half-written).
bool EncodePng(const Image& image, std::string& bytes, std::string& error,
               PngPacking packing = PngPacking::Smallest);
// Reads an 8-bit RGB or RGBA PNG (an RGBA one with Alpha); false with the reason in error on anything else or a broken file.
bool ReadPng(const std::string& path, Image& image, std::string& error);
// The same from a PNG file's bytes in memory (the program's embedded icons); name is for the error.
bool ReadPngBytes(std::span<const std::uint8_t> bytes, const std::string& name, Image& image, std::string& error);
