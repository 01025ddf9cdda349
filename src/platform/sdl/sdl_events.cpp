// The desktop's events and clock: the pump that takes the events and tells
// the session what they mean, the signals that end the program, the port's
// own keys (kept from the game until they are released), and the waits on
// the monotonic clock.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "platform/sdl/sdl_device.h"

namespace {

// Set by the signals that ask the program to end. A signal handler can only leave a mark where
// the pump finds it, so this one flag lives outside the backend.
volatile std::sig_atomic_t QuitSignalled = 0;

extern "C" void OnQuitSignal(int) { QuitSignalled = 1; }
extern "C" void OnQuitSignalInErrorBox(int) { _exit(1); }

// Sleeps to an absolute time of the monotonic clock; a signal ends it early.
void SleepUntil(std::int64_t ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

void CatchEndingSignals(void (*handler)(int), struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a sleep ends at once
  for (std::size_t i = 0; i < std::size(QuitSignals::Ending); ++i)
    sigaction(QuitSignals::Ending[i], &sa, old ? &old[i] : nullptr);
}

}  // namespace

SdlLibrary::SdlLibrary() {
  // The backend catches the ending signals itself, so that they are seen
  // even between pumps.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("no display: SDL cannot start (") + SDL_GetError() + ")");
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

QuitSignals::QuitSignals() {
  QuitSignalled = 0;
  CatchEndingSignals(OnQuitSignal, Old);
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < std::size(Ending); ++i) sigaction(Ending[i], &Old[i], nullptr);
}

bool QuitSignals::Came() { return QuitSignalled != 0; }

void QuitSignals::EndAtOnce() { CatchEndingSignals(OnQuitSignalInErrorBox, nullptr); }

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SdlDevice::WaitUntil(std::int64_t ns) { SleepUntil(ns); }

// An event waiting ends the rest; the pump takes it.
void SdlDevice::RestUntil(std::int64_t ns) {
  const std::int64_t left = ns - ::NowNs();
  SDL_WaitEventTimeout(nullptr, left > 0 ? static_cast<int>((left + Millisecond - 1) / Millisecond) : 0);
}

// Takes every waiting event. The player's wish to leave, and a SoundFont
// named on the command line that failed to load, end the game from the
// session's next wait.
void SdlDevice::Pump(std::vector<PortEvent>& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, events);
  if (sizeSettlesAt_ != 0 && ::NowNs() >= sizeSettlesAt_) KeepDraggedSize();
  if (QuitSignals::Came() || WindowGone(*video_)) events.push_back({.What = PortEvent::Close});
  if (const std::string failure = MusicFailure(*music_); !failure.empty())
    events.push_back({.What = PortEvent::Failed, .Failure = std::make_exception_ptr(SoundFontError(failure))});
}

void SdlDevice::Handle(const SDL_Event& event, std::vector<PortEvent>& events) {
  switch (event.type) {
    case SDL_QUIT:
      events.push_back({.What = PortEvent::Close});
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key, events);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode < SDL_NUM_SCANCODES) withheld_.reset(event.key.keysym.scancode);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandlePadEvent(*pads_, event);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (IsPadPauseButton(event.cbutton.button))
        events.push_back({.What = PortEvent::PortKeyGiven, .Command = PortCommand::Pause});
      else
        events.push_back({.What = PortEvent::StatesDown, .States = StatesOfPadButton(event.cbutton.button)});
      break;
    case SDL_MOUSEMOTION:
      events.push_back({.What = PortEvent::PointerMoved});
      break;
    case SDL_WINDOWEVENT:
      // A size the player dragged the window to is kept for the next start.
      if (const PixelSize dragged = HandleWindowEvent(*video_, event); dragged != PixelSize{}) {
        options_.WindowSize = dragged;
        sizeSettlesAt_ = ::NowNs() + DragSettles;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.push_back({.What = PortEvent::FocusLost});
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.push_back({.What = PortEvent::FocusGained});
      break;
    default:
      break;
  }
}

// A key of the port is the session's, and is kept from the game until it is
// released; any other key goes to the game (a repeat only holds it).
void SdlDevice::KeyDown(const SDL_KeyboardEvent& key, std::vector<PortEvent>& events) {
  const int scancode = key.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  if (withheld_[scancode]) return;  // the port's key, repeating
  const PortCommand command = PortCommandOfKey(scancode, key.keysym.mod);
  if (command == PortCommand::ToGame) {
    if (!key.repeat) events.push_back({.What = PortEvent::KeyDown, .Key = scancode});
    if (StatesOfKey(scancode, keyMap_)[KeyF5]) vsyncKeyPressed_ = true;
    return;
  }
  withheld_.set(scancode);
  events.push_back({.What = PortEvent::PortKeyGiven, .Command = command});
}
