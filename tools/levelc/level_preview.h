// A picture of a compiled level, to look at a design before the game draws it.
#pragma once

#include <filesystem>
#include <string>

#include "level_map.h"

namespace levelc {

// Draws the level as the wall pieces are meant to look (red fill, blue rim, each piece
// from its edge spans), the pellets, power pellets and tunnel mouths, scaled up by
// `scale`; the status line area is grey. Writes a 24-bit BMP.
void WritePreview(const LevelCodes& codes, int scale, const std::filesystem::path& file);

// The chosen codes as text, one row per line, for a quick look in a terminal.
std::string CodeDump(const LevelCodes& codes);

}  // namespace levelc
