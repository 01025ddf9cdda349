// The window's class and icons.
#include "platform/sdl/sdl_identity.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>  // Xlib's types; Xlib itself is SDL's, reached through dlsym
#include <X11/Xatom.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/png.h"
#include "platform/embedded.h"
#include "platform/tell.h"

namespace {

// The sizes a desktop asks a window for: a panel's, a task switcher's, a dock's.
constexpr int IconSizes[] = {16, 32, 48, 64, 128};

std::vector<Image> EmbeddedIcons() {
  std::vector<Image> icons;
  for (int size : IconSizes) {
    const std::string name = "icons/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    const auto bytes = FindEmbedded(name);
    Image icon;
    std::string error;
    if (!bytes) continue;
    if (ReadPngBytes(*bytes, name, icon, error) && icon.Alpha)
      icons.push_back(std::move(icon));
    else
      Tell("the window's icon " + name + " is left out: " + error);
  }
  return icons;
}

// _NET_WM_ICON: for each picture its width, its height and its pixels as
// ARGB, one after another; Xlib takes 32-bit properties as longs.
void SetX11Icons(SDL_Window* window, const std::vector<Image>& icons) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY);  // stays loaded: it is SDL's own
  if (!xlib) return;
  auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
  auto changeProperty = reinterpret_cast<int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>(
      dlsym(xlib, "XChangeProperty"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
  if (!internAtom || !changeProperty || !flush) return;
  std::vector<long> data;
  for (const Image& icon : icons) {
    data.push_back(icon.Width);
    data.push_back(icon.Height);
    data.insert(data.end(), icon.Pixels.begin(), icon.Pixels.end());
  }
  Display* display = info.info.x11.display;
  changeProperty(display, info.info.x11.window, internAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                 PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  flush(display);
}

}  // namespace

void NameWindowClass() {
  setenv("SDL_VIDEO_X11_WMCLASS", ZORBLIX_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZORBLIX_APP_ID, 0);
}

void SetWindowIcons(SDL_Window* window) {
  std::vector<Image> icons = EmbeddedIcons();
  if (icons.empty()) return;
  // SDL's own way gives the window the largest; other systems than X11 scale it.
  Image& largest = icons.back();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(largest.Pixels.data(), largest.Width, largest.Height, 32,
                                                            largest.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  SetX11Icons(window, icons);
}
