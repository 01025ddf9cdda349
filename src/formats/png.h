// PNG pictures, through libpng: the golden frames of the tests are kept as
// PNG, screenshots are saved as PNG, and so are the program's icons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
// A picture in memory: Pixels are 0x00RRGGBB, row by row from the top;
// with Alpha, 0xAARRGGBB, the top byte the pixel's opacity.
struct PngImage {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  bool Alpha = false;
};
// The PNG file of the picture, in memory; false with the reason in error.
bool EncodePng(const PngImage& image, std::string& bytes, std::string& error);
// Writes through a temporary file beside path and a rename, so a picture is never half-written.
// On failure returns false and says why in error (nothing is left behind).
bool WritePng(const std::string& path, const PngImage& image, std::string& error);
// Reads an 8-bit RGB or RGBA PNG (an RGBA one with Alpha); false with the reason in error on anything else or a broken file.
bool ReadPng(const std::string& path, PngImage& image, std::string& error);
