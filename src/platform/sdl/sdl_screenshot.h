#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "platform/surface.h"

// Where screenshots go ($XDG_PICTURES_DIR, else ~/Pictures), and one saved
// there as PNG, 1280 x 960 (1280 x 800 without the aspect), named by the
// time when; returns its path, or "" with the reason in error. A picture
// already there is never replaced.
std::string PicturesFolder();
std::string SaveScreenshot(const Surface& surface, bool aspect, const std::string& folder, std::time_t when,
                           std::string& error);

// The screenshots are saved one after another on a thread of their own,
// so that play never waits for one; closing waits for those taken.
struct ScreenshotSaver;
struct ScreenshotSaverCloser {
  void operator()(ScreenshotSaver* saver) const;
};
std::unique_ptr<ScreenshotSaver, ScreenshotSaverCloser> OpenScreenshots();
// Hands a copy of the picture over and returns at once; the terminal is
// told where it went once it is saved (or why it was not). Pictures taken
// faster than they are saved wait their turn; only with more waiting than
// any player can take (256, 64 MB) is one refused, said so.
void QueueScreenshot(ScreenshotSaver& saver, const Surface& surface, bool aspect);
