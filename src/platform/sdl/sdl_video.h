#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

union SDL_Event;

// The window, its picture and the mouse pointer.
struct SdlVideo;
struct SdlVideoCloser {
  void operator()(SdlVideo* video) const;
};
// Throws std::runtime_error ("no display: ...") when no window can be opened.
std::unique_ptr<SdlVideo, SdlVideoCloser> OpenVideo(const SdlOptions& options);
void PresentPicture(SdlVideo& video, const Surface& surface, bool waitForVBlank);
// The picture shown again after a change of size or being uncovered. The
// window's new size when the player dragged it to one with this event, else 0 x 0.
PixelSize HandleWindowEvent(SdlVideo& video, const SDL_Event& event);
bool HasKeyboardFocus(const SdlVideo& video);
// Alt+Enter: the full screen becomes a window of the size asked for, or the window the full screen.
void ToggleFullScreen(SdlVideo& video);
bool IsFullScreen(const SdlVideo& video);
// The window was destroyed from outside: the program closes as if it had been closed.
bool WindowGone(const SdlVideo& video);
void ShowPointer(SdlVideo& video, bool show);
void ShowMessageBox(SdlVideo* video, const std::string& message);
// Microseconds spent in each present so far (for ZORBLIX_STATS).
const std::vector<std::int64_t>& PresentTimes(const SdlVideo& video);
