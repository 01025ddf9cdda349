#pragma once

#include <string>

#include "platform/surface.h"

// Where screenshots go ($XDG_PICTURES_DIR, else ~/Pictures), and one saved
// there as PNG, 1280 x 960 (1280 x 800 without the aspect); returns its
// path, or "" with the reason in error.
std::string PicturesFolder();
std::string SaveScreenshot(const Surface& surface, bool aspect, const std::string& folder, std::string& error);
