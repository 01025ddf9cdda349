// The window and its picture. The game's 320 x 200 surface is scaled with
// sharp pixels straight into the window's own pixels, and only the screen
// rows that changed are sent to the display. Without a graphics card this
// is the cheap way: a whole 1280 x 800 frame costs about 0.4 ms, a frame of
// play 0.15 ms, where SDL's software renderer takes twice that and software
// OpenGL several milliseconds. Where the window's pixels are not 32-bit XRGB
// the picture goes through SDL's software renderer instead.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>  // the types of Xlib's error handler; Xlib itself is SDL's, reached through dlsym
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/sdl/sdl_identity.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_video.h"
#include "platform/tell.h"

namespace {

constexpr const char* Caption = "Zorblix - Veltrano 2000";

// A window can be destroyed from outside (xdotool windowclose, a window
// manager that gives up). Xlib answers the errors that follow by ending the
// program with status 1; the game takes it as the window being closed. An
// Xlib error handler has no place for the backend, hence these two.
std::atomic<bool> WindowDestroyed{false};
XErrorHandler EarlierXErrorHandler = nullptr;

extern "C" int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    WindowDestroyed = true;
    return 0;
  }
  return EarlierXErrorHandler ? EarlierXErrorHandler(display, error) : 0;
}

// Puts OnXError in front of SDL's own handler while the window lives.
class XErrorGuard {
 public:
  XErrorGuard() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return;
    library_ = dlopen("libX11.so.6", RTLD_LAZY);
    if (library_) set_ = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(library_, "XSetErrorHandler"));
    if (set_) EarlierXErrorHandler = set_(OnXError);
    if (library_) sync_ = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(library_, "XSync"));
  }
  // Waits for the X server to answer everything sent so far, so that its
  // errors reach OnXError while it is still in place.
  void Sync(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sync_ && window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      display_ = info.info.x11.display;
    if (sync_ && display_) sync_(display_, False);
  }
  ~XErrorGuard() {
    if (set_) set_(EarlierXErrorHandler);
    // Xlib stays loaded: SDL may open it again, and it must find the same one.
  }
  XErrorGuard(const XErrorGuard&) = delete;
  XErrorGuard& operator=(const XErrorGuard&) = delete;

 private:
  void* library_ = nullptr;
  XErrorHandler (*set_)(XErrorHandler) = nullptr;
  int (*sync_)(Display*, Bool) = nullptr;
  Display* display_ = nullptr;
};

std::runtime_error NoDisplay(const std::string& what) {
  return std::runtime_error("no display: " + what + " (" + SDL_GetError() + ")");
}

}  // namespace

struct SdlVideo {
  SDL_Window* Window = nullptr;
  bool Direct = false;             // scale straight into the window's own pixels, no renderer
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;  // the picture on screen, PictureW x PictureH
  bool Aspect = true;
  bool VSync = false;
  int WindowW = 0, WindowH = 0;    // the window's size when it is not the full screen
  int OutputW = 0, OutputH = 0;    // the window's size in pixels the picture was fitted to
  PictureRect Picture{};
  bool ClearBorders = true;        // the window was made or resized: black bars anew
  bool HasPicture = false;         // a picture was presented: the scaler keeps it
  SharpScaler Scaler;
  std::vector<SDL_Rect> Rects;     // the bands of the window shown anew
  bool KeepTimes = false;          // ZORBLIX_STATS asks for the cost of presenting
  std::vector<std::int64_t> Times;
  std::unique_ptr<XErrorGuard> XErrors;

  ~SdlVideo() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) {
      if (XErrors) XErrors->Sync(Window);
      SDL_DestroyWindow(Window);
      if (XErrors) XErrors->Sync(nullptr);  // SDL puts Xlib's own handler back before it lets go of the display
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    XErrors.reset();
  }
};

void SdlVideoCloser::operator()(SdlVideo* video) const { delete video; }

namespace {

// Makes the texture and the scaler fit the window as it is now.
void FitToWindow(SdlVideo& v) {
  int w = 0, h = 0;
  if (v.Direct) {
    SDL_Surface* window = SDL_GetWindowSurface(v.Window);
    if (!window) return;
    w = window->w, h = window->h;
    if (w == v.OutputW && h == v.OutputH) return;
    v.OutputW = w, v.OutputH = h;
    v.Picture = FitPicture(w, h, v.Aspect);
    v.Scaler.Resize(v.Picture.W, v.Picture.H);
    v.ClearBorders = true;
    return;
  }
  if (SDL_GetRendererOutputSize(v.Renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (v.Texture && w == v.OutputW && h == v.OutputH) return;
  v.OutputW = w;
  v.OutputH = h;
  v.Picture = FitPicture(w, h, v.Aspect);
  if (v.Texture) SDL_DestroyTexture(v.Texture);
  v.Texture = SDL_CreateTexture(v.Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, v.Picture.W,
                                v.Picture.H);
  if (!v.Texture) Tell(std::string("cannot make the screen picture: ") + SDL_GetError());
  v.Scaler.Resize(v.Picture.W, v.Picture.H);
  v.ClearBorders = true;
}

// The window's own pixels have no vertical blank to wait for; like SDL's
// software renderer, wait for the next refresh of the display instead.
void WaitForRefresh(SdlVideo& v) {
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(v.Window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const auto period = std::chrono::nanoseconds(1'000'000'000 / hz);
  const auto now = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(now + period - (now.time_since_epoch() % period));
}

// Scales straight into the window's pixels and shows the screen rows that
// changed: in play only the bands where the sprites moved.
void PresentDirect(SdlVideo& v, const Surface& surface) {
  SDL_Surface* window = SDL_GetWindowSurface(v.Window);
  if (!window || window->w != v.OutputW || window->h != v.OutputH) return;
  if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
  if (v.ClearBorders) {
    SDL_FillRect(window, nullptr, 0);
    v.Scaler.Whole = true;
  }
  auto* at = static_cast<std::uint8_t*>(window->pixels) + v.Picture.Y * window->pitch + v.Picture.X * 4;
  v.Scaler.Scale(surface.Data(), reinterpret_cast<std::uint32_t*>(at), window->pitch);
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  if (v.ClearBorders) {
    SDL_UpdateWindowSurface(v.Window);
    v.ClearBorders = false;
  } else if (!v.Scaler.Bands.empty()) {
    v.Rects.clear();
    for (const SharpScaler::Band& b : v.Scaler.Bands) v.Rects.push_back({v.Picture.X, v.Picture.Y + b.Y0, v.Picture.W, b.Y1 - b.Y0});
    SDL_UpdateWindowSurfaceRects(v.Window, v.Rects.data(), static_cast<int>(v.Rects.size()));
  }
  v.HasPicture = true;
}

// Through SDL's software renderer: a streaming texture the size of the
// picture, copied into the window. Used where the window's pixels are not
// 32-bit, and the way to compare (ZORBLIX_PRESENT=renderer).
void PresentThroughRenderer(SdlVideo& v, const Surface& surface) {
  if (!v.Texture) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(v.Texture, nullptr, &pixels, &pitch) != 0) return;
  v.Scaler.Whole = true;  // a locked texture need not keep its pixels
  v.Scaler.Scale(surface.Data(), static_cast<std::uint32_t*>(pixels), pitch);
  SDL_UnlockTexture(v.Texture);
  if (v.ClearBorders) {
    // The bars round the picture stay black in the window from now on.
    SDL_SetRenderDrawColor(v.Renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.Renderer);
    v.ClearBorders = false;
  }
  const SDL_Rect dst{v.Picture.X, v.Picture.Y, v.Picture.W, v.Picture.H};
  SDL_RenderCopy(v.Renderer, v.Texture, nullptr, &dst);
  SDL_RenderPresent(v.Renderer);
  v.HasPicture = true;
}

void Present(SdlVideo& v, const Surface& surface) {
  if (v.Direct)
    PresentDirect(v, surface);
  else
    PresentThroughRenderer(v, surface);
}

// The window took another size, or was uncovered: the picture last shown
// (with the port's signs, as it was presented) stands in it again at once,
// fitted to the window as it is now. The title menu and a pause show no new
// frame for as long as the player waits.
void PresentAgain(SdlVideo& v) {
  if (!v.HasPicture) return;
  FitToWindow(v);
  Surface again;
  std::copy(v.Scaler.Last.begin(), v.Scaler.Last.end(), again.Data());
  v.ClearBorders = true;
  Present(v, again);
}

// The window took the size w x h from outside. A window the player dragged
// keeps that size: Alt+Enter comes back to it, and so does the next start.
// The size the game gave it itself, the full screen, a maximised window or
// one as large as the screen (the full screen's leftovers as it goes) is
// no size the player chose.
PixelSize Dragged(SdlVideo& v, int w, int h) {
  const Uint32 flags = SDL_GetWindowFlags(v.Window);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0 || (w == v.WindowW && h == v.WindowH)) return {};
  SDL_DisplayMode screen{};
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(v.Window)), &screen) == 0 && w == screen.w &&
      h == screen.h)
    return {};
  v.WindowW = w;
  v.WindowH = h;
  return {std::clamp(w, SmallestWindowSide, LargestWindowSide), std::clamp(h, SmallestWindowSide, LargestWindowSide)};
}

}  // namespace

std::unique_ptr<SdlVideo, SdlVideoCloser> OpenVideo(const SdlOptions& options) {
  // Where no graphics card exists, SDL would otherwise put the window's
  // pixels through software OpenGL, several times slower.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  NameWindowClass();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay("the video system cannot start");
  // Where no screen exists SDL falls back to drawing into memory; a player
  // would see nothing, so that counts as no display unless asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("neither an X11 nor a Wayland display was found; is DISPLAY set?");
    throw NoDisplay("no screen to open a window on");
  }

  std::unique_ptr<SdlVideo, SdlVideoCloser> v(new SdlVideo);
  WindowDestroyed = false;
  v->XErrors = std::make_unique<XErrorGuard>();
  v->Aspect = options.Aspect;
  v->KeepTimes = std::getenv("ZORBLIX_STATS") != nullptr;
  const int shapeW = Surface::Width, shapeH = options.Aspect ? 240 : Surface::Height;

  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) throw NoDisplay("no screen found");
  int scale = options.Scale;
  if (scale <= 0) {
    // As large a whole multiple as fits on the desktop.
    SDL_Rect usable{0, 0, desktop.w, desktop.h};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = std::max(1, std::min(usable.w / shapeW, usable.h / shapeH));
  }
  // The window can always be dragged to another size; Alt+Enter brings it
  // back at this size from the full screen. The size it was last dragged to
  // comes back too, no larger than the screen.
  v->WindowW = shapeW * scale;
  v->WindowH = shapeH * scale;
  if (options.WindowSize != PixelSize{}) {
    v->WindowW = std::min(options.WindowSize.W, desktop.w);
    v->WindowH = std::min(options.WindowSize.H, desktop.h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  int w = v->WindowW, h = v->WindowH;
  if (options.FullScreen) {
    // The desktop's own mode: no mode switch, the picture letterboxed in it.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w = desktop.w, h = desktop.h;
  }
  v->Window = SDL_CreateWindow(Caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!v->Window) throw NoDisplay("the window cannot be opened");
  SetWindowIcons(v->Window);
  const char* how = std::getenv("ZORBLIX_PRESENT");
  v->Direct = !how || std::string(how) != "renderer";
  if (v->Direct) {
    SDL_Surface* window = SDL_GetWindowSurface(v->Window);
    if (!window) throw NoDisplay("the window cannot be drawn in");
    v->Direct = window->format->format == SDL_PIXELFORMAT_RGB888 || window->format->format == SDL_PIXELFORMAT_ARGB8888;
  }
  if (!v->Direct) {
    v->Renderer = SDL_CreateRenderer(v->Window, -1, SDL_RENDERER_SOFTWARE);
    if (!v->Renderer) throw NoDisplay("the window cannot be drawn in");
    SDL_RenderSetVSync(v->Renderer, 0);
  }

  // The game reads keys as they are held, never typed text; the mouse only
  // shows or hides the pointer.
  SDL_StopTextInput();
  SDL_RaiseWindow(v->Window);
  FitToWindow(*v);
  return v;
}

void PresentPicture(SdlVideo& v, const Surface& surface, bool waitForVBlank) {
  const auto start = std::chrono::steady_clock::now();
  if (waitForVBlank != v.VSync) {
    // F5: the renderer waits for the screen's refresh from now on, or stops waiting.
    if (v.Renderer) SDL_RenderSetVSync(v.Renderer, waitForVBlank ? 1 : 0);
    v.VSync = waitForVBlank;
  }
  FitToWindow(v);
  if (v.Direct && v.VSync) WaitForRefresh(v);
  Present(v, surface);
  if (v.KeepTimes)
    v.Times.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

PixelSize HandleWindowEvent(SdlVideo& v, const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return {};
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
      PresentAgain(v);
      break;
    case SDL_WINDOWEVENT_RESIZED:
      return Dragged(v, event.window.data1, event.window.data2);
    default:
      break;
  }
  return {};
}

bool IsFullScreen(const SdlVideo& v) { return (SDL_GetWindowFlags(v.Window) & SDL_WINDOW_FULLSCREEN) != 0; }

void ToggleFullScreen(SdlVideo& v) {
  if (IsFullScreen(v)) {
    SDL_SetWindowFullscreen(v.Window, 0);
    SDL_SetWindowSize(v.Window, v.WindowW, v.WindowH);
    SDL_SetWindowPosition(v.Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(v.Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // The window's pixels are new: the next present draws all of them.
  FitToWindow(v);
  v.ClearBorders = true;
}

bool WindowGone(const SdlVideo&) { return WindowDestroyed; }

bool HasKeyboardFocus(const SdlVideo& v) { return (SDL_GetWindowFlags(v.Window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void ShowPointer(SdlVideo&, bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void ShowMessageBox(SdlVideo* v, const std::string& message) {
  if (v && v->Window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zorblix", message.c_str(), v->Window);
}

const std::vector<std::int64_t>& PresentTimes(const SdlVideo& v) { return v.Times; }
