// A picture in memory as the file formats read and write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, row by row, top row first
  bool Alpha = false;                 // 0xAARRGGBB instead, the top byte the pixel's opacity (a PNG icon)

  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};
