#pragma once

struct SDL_Window;

// The window as the desktop knows it: its class, which is the application's
// id as the menu entry's StartupWMClass names it (so docks and task
// switchers group the window with the entry), and the game's own icon.

// Before the video system starts; a class the user set in the environment
// (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS) stays.
void NameWindowClass();
// The icons embedded from assets/icons/ onto the window: SDL takes one, and
// on X11 the window carries every size, so that a panel's small icon is the
// one painted for that size rather than a large one shrunk.
void SetWindowIcons(SDL_Window* window);
