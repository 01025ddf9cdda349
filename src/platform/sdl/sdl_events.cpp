// The SDL2 backend's events: the pump that takes them, the signals that end
// the program, and the port's own keys (pause, volume, full screen,
// screenshot, close), which act here and never reach the game.
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "platform/sdl/sdl_port.h"
#include "platform/sdl/sdl_screenshot.h"

namespace {

// Set by the signals that ask the program to end. A signal handler can only leave a mark where
// the pump finds it, so this one flag lives outside the backend.
volatile std::sig_atomic_t QuitSignalled = 0;

extern "C" void OnQuitSignal(int) { QuitSignalled = 1; }
extern "C" void OnQuitSignalInErrorBox(int) { _exit(1); }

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

// Takes every waiting event; the player's wish to leave ends the program
// from wherever the game is.
void SdlBackend::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (sizeSettlesAt_ != 0 && NowNs() >= sizeSettlesAt_) KeepDraggedSize();
  if (QuitSignals::Came() || WindowGone(*video_)) closing_ = true;
  if (closing_) throw ProgramClosing{};
  if (const std::string failure = MusicFailure(*music_); !failure.empty()) throw SoundFontError(failure);
}

void SdlBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closing_ = true;
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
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
        TogglePause();
      else
        taps_.KeyDown(StatesOfPadButton(event.cbutton.button));
      break;
    case SDL_MOUSEMOTION:
      // Outside play (the menu, the story, a pause) the pointer comes back when moved.
      if (!mode_.InPlay() || paused_ != Pause::None) ShowPointer(*video_, true);
      break;
    case SDL_WINDOWEVENT:
      // A size the player dragged the window to is kept for the next start.
      if (const PixelSize dragged = HandleWindowEvent(*video_, event); dragged != PixelSize{}) {
        options_.WindowSize = dragged;
        sizeSettlesAt_ = NowNs() + DragSettles;
      }
      // Another window taken to the front pauses play, and coming back resumes it.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mode_.InPlay() && paused_ == Pause::None)
        paused_ = Pause::ByFocus;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_ == Pause::ByFocus) paused_ = Pause::None;
      break;
    default:
      break;
  }
}

// A key of the port acts here and is kept from the game until it is
// released; any other key is latched, so that a tap shorter than the
// time between two polls is still seen.
void SdlBackend::KeyDown(const SDL_KeyboardEvent& key) {
  const int scancode = key.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  if (withheld_[scancode]) return;  // the port's key, repeating
  const PortCommand command = PortCommandOfKey(scancode, key.keysym.mod);
  if (command == PortCommand::ToGame) {
    const InputStates states = StatesOfScancode(keyMap_, scancode) | StatesOfScancode(options_.ExtraKeys, scancode);
    if (!key.repeat) taps_.KeyDown(states);
    // Before the game's first poll the key map is not known yet: the key is
    // kept, so that one pressed as the window opens is not lost.
    if (!key.repeat && keyMap_.empty()) taps_.KeyDownUnmapped(scancode);
    if (states[KeyF5]) vsyncKeyPressed_ = true;
    return;
  }
  withheld_.set(scancode);
  switch (command) {
    case PortCommand::Close:
      closing_ = true;
      break;
    case PortCommand::FullScreen:
      ToggleFullScreen(*video_);
      options_.FullScreen = IsFullScreen(*video_);
      Changed();
      break;
    case PortCommand::MusicDown:
    case PortCommand::MusicUp:
    case PortCommand::EffectsDown:
    case PortCommand::EffectsUp:
    case PortCommand::Mute:
      VolumeKey(command);
      break;
    case PortCommand::Screenshot:
      TakeScreenshot();
      break;
    case PortCommand::Pause:
      TogglePause();
      break;
    case PortCommand::ToGame:
      break;
  }
}

// The volume keys change the volumes the player keeps; M silences both,
// also at the next start, until it is pressed again. The bar shows what changed.
void SdlBackend::VolumeKey(PortCommand command) {
  Volumes volumes{options_.MusicVolume, options_.EffectsVolume, options_.Mute};
  const VolumeBar bar = ChangeVolume(volumes, command);
  options_.MusicVolume = volumes.Music;
  options_.EffectsVolume = volumes.Effects;
  options_.Mute = volumes.Muted;
  Changed();
  ApplyVolumes();
  barLabel_ = bar.Label;
  barPercent_ = bar.Percent;
  barUntil_ = NowNs() + VolumeBarMs * Millisecond;
  Show();
}

void SdlBackend::ApplyVolumes() {
  SetMidiVolume(*music_, options_.Mute ? 0 : options_.MusicVolume);
  SetWaveVolume(*sound_, options_.Mute ? 0 : options_.EffectsVolume);
}

void SdlBackend::TakeScreenshot() {
  if (!shown_) return;
  if (!shots_) shots_ = OpenScreenshots();  // the saver's thread comes with the first picture
  QueueScreenshot(*shots_, *shown_, options_.Aspect);
}

// The game's F5 switches the wait for the vertical blank in every tick it
// sees the key held: where the wait rests once the player has let go is
// kept, one write for each switch. A switch the player made no F5 for (a
// demo played back) is not kept.
void SdlBackend::KeepVSync() {
  if (!vsyncKeyPressed_ || vsync_ == options_.VSync) return;
  int count = 0;
  const Uint8* pressed = SDL_GetKeyboardState(&count);
  if ((StatesOfKeys(keyMap_, pressed, count) | StatesOfKeys(options_.ExtraKeys, pressed, count))[KeyF5]) return;
  vsyncKeyPressed_ = false;
  options_.VSync = vsync_;
  Changed();
}

// The window's size, dragged and come to rest (or the program ending first).
void SdlBackend::KeepDraggedSize() {
  sizeSettlesAt_ = 0;
  Changed();
}

// The player changed a setting: whoever keeps them is told.
void SdlBackend::Changed() {
  if (options_.Changed) options_.Changed(options_);
}
