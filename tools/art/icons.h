// The program's icon for the desktop's menus: the hero, mouth half open,
// enlarged by a whole factor so his pixels stay sharp, in the middle of a
// transparent square, written as PNG at the sizes of the hicolor theme; at
// 16 and 32 pixels he is painted at that size, filling the square.
#pragma once

#include <string>

#include "catalogue.h"

namespace art {

inline constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// Writes DIR/NxN.png for every icon size.
bool WriteIcons(const std::string& dir, const Studio& studio, std::string& error);

}  // namespace art
