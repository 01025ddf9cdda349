// The files of assets/ as the build embeds them into the program, so that the
// game runs without assets/ beside it. Names are paths below assets/, with
// forward slashes: "pictures/list1/049.bmp", "waves/3.wav", "fonts/tiny.bdf".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct EmbeddedFile {
  std::string_view Name;
  std::span<const std::uint8_t> Bytes;
};

std::span<const EmbeddedFile> EmbeddedFiles();
std::optional<std::span<const std::uint8_t>> FindEmbedded(std::string_view name);
