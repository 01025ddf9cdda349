// The SDL2 backend: ties the window, the sounds and the music together with
// the event pump, the sleeps and the game timer. Closing the window, Alt+F4,
// Ctrl+C in the window, SIGINT, SIGTERM, SIGHUP or SIGQUIT are seen at the
// next pump, and a pump happens at least every 10 ms while the game waits,
// sleeps or busy-polls the keys.
#include <SDL.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/overlay.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/tap_latch.h"

namespace {

constexpr std::int64_t Millisecond = 1'000'000;      // in nanoseconds
constexpr std::int64_t PumpSlice = 10 * Millisecond;  // the longest stretch without a look at the events

// Set by the signals that ask the program to end. A signal handler can only leave a mark where
// the pump finds it, so this one flag lives outside the backend.
volatile std::sig_atomic_t QuitSignalled = 0;

extern "C" void OnQuitSignal(int) { QuitSignalled = 1; }
// While the error box waits for the player nothing pumps: an ending signal
// ends the program there, with the status of the error it shows.
extern "C" void OnQuitSignalInErrorBox(int) { _exit(1); }

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Sleeps to an absolute time of the monotonic clock; a signal ends it early.
void SleepUntil(std::int64_t ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

std::int64_t Percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Milliseconds since the kernel started the program, to within its 10 ms
// clock ticks; -1 when that cannot be read.
std::int64_t MsSinceProgramStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
  // The fields after the program's name, which is in parentheses and may hold spaces.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field;) ++i;  // field 22: the start, in clock ticks since boot
  std::int64_t startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

// SDL itself comes up first and goes last.
struct SdlLibrary {
  SdlLibrary() {
    // The backend catches the ending signals itself, so that they are seen
    // even between pumps.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("no display: SDL cannot start (") + SDL_GetError() + ")");
  }
  ~SdlLibrary() { SDL_Quit(); }
};

// Ctrl+C, kill, the terminal closing (SIGHUP) and Ctrl+\ (SIGQUIT) all end
// the program the same orderly way, so a demo being recorded gets its end.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct QuitSignals {
  struct sigaction Old[std::size(EndingSignals)] {};
  QuitSignals() {
    QuitSignalled = 0;
    Catch(OnQuitSignal, Old);
  }
  ~QuitSignals() { Restore(); }
  void Catch(void (*handler)(int), struct sigaction* old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a sleep ends at once
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) sigaction(EndingSignals[i], &sa, old ? &old[i] : nullptr);
  }
  void Restore() {
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) sigaction(EndingSignals[i], &Old[i], nullptr);
  }
};

// The SoundFont named on the command line, else the settings' choice, those the environment names, the system's.
SoundFontPlaces SoundFontPlacesOf(const SdlOptions& options) {
  SoundFontPlaces places;
  places.Named = options.NamedSoundFont;
  places.Chosen = options.SoundFont;
  if (const char* listed = std::getenv("SDL_SOUNDFONTS")) places.Environment = listed;
  return places;
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const SdlOptions& options)
      : options_(options),
        video_(OpenVideo(options)),
        sound_(OpenSound()),
        music_(OpenMusic(SoundIsOpen(*sound_), SoundFontPlacesOf(options))),
        pads_(OpenPads()),
        tickNs_(std::max<std::int64_t>(1, std::llround(options.TickMs * 1e6))),
        stats_(std::getenv("ZORBLIX_STATS") != nullptr) {
    LoopMidi(*music_, options.LoopMusic);
    // Wake at the deadline itself, not up to the kernel's default slack of 50 us later.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    ApplyVolumes();
  }

  ~SdlBackend() override {
    if (stats_) PrintStats();
    pads_.reset();
    music_.reset();
    sound_.reset();
    video_.reset();
  }

  void Present(const Surface& surface, bool waitForVBlank) override {
    Pump();
    shown_ = &surface;
    // The setting says how the game starts; F5 switches from there.
    vsync_ = waitForVBlank != options_.VSync;
    Show();
    if (stats_ && firstFrameMs_ < 0) {
      firstFrameMs_ = MsSinceProgramStart();
      timespec cpu{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
      firstFrameCpuMs_ = static_cast<std::int64_t>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1'000'000;
    }
  }

  // The keys as they stand now, less those the port has taken, with the
  // taps made since the last poll.
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    keyMap_ = keyMap;
    Pump();
    if (!HasKeyboardFocus(*video_)) {
      taps_.Clear();
      return {};
    }
    int count = 0;
    const Uint8* pressed = SDL_GetKeyboardState(&count);
    held_.assign(pressed, pressed + count);
    for (int scancode = 0; scancode < count && scancode < SDL_NUM_SCANCODES; ++scancode)
      if (withheld_[scancode]) held_[scancode] = 0;
    return taps_.Poll(StatesOfKeys(keyMap, held_.data(), count) |
                      StatesOfKeys(options_.ExtraKeys, held_.data(), count) | PadStates(*pads_));
  }

  // A loop waiting for a key (the title menu) rests here until an event
  // comes, or one slice has passed.
  void WaitForInput() override {
    inPlay_ = false;
    inMenu_ = true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(PumpSlice / Millisecond))) Handle(event);
    Pump();
    HideBarWhenDue();
  }

  void PlayWave(int wave) override { PlayWaveSound(*sound_, wave); }
  void PlayMusic(const std::string& file) override {
    const std::int64_t start = NowNs();
    PlayMidi(*music_, file);
    if (stats_) musicStarts_.push_back((NowNs() - start) / 1000);
  }
  void StopMusic() override { StopMidi(*music_); }
  void CloseMusic() override { CloseMidi(*music_); }

  // Sleeps in slices, with a look at the events between them. The input
  // states stay as the last poll left them.
  void Sleep(int ms) override {
    inPlay_ = false;
    const std::int64_t end = NowNs() + std::max(ms, 0) * Millisecond;
    Pump();
    WaitUntil(end);
  }

  void ShowCursor(bool show) override { ShowPointer(*video_, show); }

  // Tick k is due at start + k periods, so the rhythm never drifts. A tick
  // that came more than a period late (a sequence ran inside the one
  // before) runs at once, and the rhythm starts anew from it.
  //
  // Between two ticks the game is in play (a sequence runs inside a tick),
  // and only there it can be paused: the pause rests here, so no tick runs
  // and no key is polled meanwhile, and the rhythm starts anew after it.
  // The game sees nothing of a pause, and a demo recorded with pauses is
  // the same demo as one without.
  void WaitForNextTick() override {
    // The pointer is hidden while a level is played, in the window too.
    if (!inPlay_) ShowPointer(*video_, false);
    inPlay_ = true;
    inMenu_ = false;
    std::int64_t now = NowNs();
    if (ticks_ < 0) {
      start_ = now;
      ticks_ = 0;
    }
    std::int64_t due = start_ + ticks_ * tickNs_;
    bool rebased = false;
    if (now - due >= tickNs_) {
      start_ = now - ticks_ * tickNs_;
      due = now;
      rebased = true;
    }
    Pump();
    if (WaitUntil(due) > 0) {
      // After a pause the next tick comes at once, and the rhythm from it.
      start_ = NowNs() - ticks_ * tickNs_;
      rebased = true;
    }
    if (stats_ && !rebased) lateness_.push_back((NowNs() - due) / 1000);
    ++ticks_;
  }

  std::uint64_t ClockMs() override { return SDL_GetTicks64(); }

  void ShowError(const std::string& message) override {
    std::cerr << message << '\n';
    // The message box waits for the player; a signal may still end the
    // program meanwhile (whatever it wrote is complete by now).
    signals_.Catch(OnQuitSignalInErrorBox, nullptr);
    ShowMessageBox(video_.get(), message);
  }

 private:
  void Handle(const SDL_Event& event) {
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
        taps_.KeyDown(StatesOfPadButton(event.cbutton.button));
        break;
      case SDL_MOUSEMOTION:
        // Outside play (the menu, the story, a pause) the pointer comes back when moved.
        if (!inPlay_ || paused_ != Pause::None) ShowPointer(*video_, true);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(*video_, event);
        // Another window taken to the front pauses play, and coming back resumes it.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && inPlay_ && paused_ == Pause::None)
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
  void KeyDown(const SDL_KeyboardEvent& key) {
    const int scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    if (withheld_[scancode]) return;  // the port's key, repeating
    const PortCommand command = PortCommandOfKey(scancode, key.keysym.mod);
    if (command == PortCommand::ToGame) {
      if (!key.repeat)
        taps_.KeyDown(StatesOfScancode(keyMap_, scancode) | StatesOfScancode(options_.ExtraKeys, scancode));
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
        ChangeVolume(command);
        break;
      case PortCommand::Screenshot:
        TakeScreenshot();
        break;
      case PortCommand::Pause:
        // Everything pauses but the title menu, which waits for a key anyway.
        if (paused_ != Pause::None)
          paused_ = Pause::None;
        else if (!inMenu_)
          paused_ = Pause::ByKey;
        break;
      case PortCommand::ToGame:
        break;
    }
  }

  // The volume keys: steps of a tenth; M silences both and gives them back.
  void ChangeVolume(PortCommand command) {
    constexpr int Step = 10;
    struct VolumeKey {
      PortCommand Command;
      int SdlOptions::*Volume;
      int By;
    };
    static constexpr VolumeKey Keys[] = {
        {PortCommand::MusicDown, &SdlOptions::MusicVolume, -Step},
        {PortCommand::MusicUp, &SdlOptions::MusicVolume, Step},
        {PortCommand::EffectsDown, &SdlOptions::EffectsVolume, -Step},
        {PortCommand::EffectsUp, &SdlOptions::EffectsVolume, Step},
    };
    if (command == PortCommand::Mute) {
      muted_ = !muted_;
      barLabel_ = muted_ ? "Muted" : "Music";
      barPercent_ = muted_ ? 0 : options_.MusicVolume;
    }
    for (const VolumeKey& k : Keys)
      if (k.Command == command) {
        int& volume = options_.*k.Volume;
        volume = std::clamp(volume + k.By, 0, 100);
        muted_ = false;
        barLabel_ = k.Volume == &SdlOptions::MusicVolume ? "Music" : "Effects";
        barPercent_ = volume;
        Changed();
      }
    ApplyVolumes();
    barUntil_ = NowNs() + BarShownNs;
    Show();
  }

  void ApplyVolumes() {
    SetMidiVolume(*music_, muted_ ? 0 : options_.MusicVolume);
    SetWaveVolume(*sound_, muted_ ? 0 : options_.EffectsVolume);
  }

  // The volume bar goes when its time is up, also while the game sleeps or waits.
  void HideBarWhenDue() {
    if (barUntil_ == 0 || NowNs() < barUntil_) return;
    barUntil_ = 0;
    Show();
  }

  void TakeScreenshot() {
    if (!shown_) return;
    std::string error;
    const std::string path = SaveScreenshot(*shown_, options_.Aspect, PicturesFolder(), error);
    if (path.empty())
      std::cerr << "zorblix: no screenshot: " << error << '\n';
    else
      std::cout << "zorblix: screenshot saved as " << path << std::endl;
  }

  // The player changed a setting: whoever keeps them is told.
  void Changed() {
    if (options_.Changed) options_.Changed(options_);
  }

  // Shows the game's picture as it stands, with the port's signs over a copy of it.
  void Show() {
    if (!shown_) return;
    const bool bar = barUntil_ != 0 && NowNs() < barUntil_;
    if (paused_ == Pause::None && !bar) {
      PresentPicture(*video_, *shown_, vsync_);
      return;
    }
    overlaid_ = *shown_;
    if (paused_ != Pause::None) DrawPauseSign(overlaid_);
    if (bar) DrawVolumeBar(overlaid_, barLabel_, barPercent_);
    PresentPicture(*video_, overlaid_, vsync_);
  }

  // No tick, no poll, no sound until the pause ends; the window stays
  // alive and can still be closed. Returns how long the pause lasted.
  std::int64_t RestWhilePaused() {
    const std::int64_t start = NowNs();
    PauseWaves(*sound_, true);
    PauseMidi(*music_, true);
    Show();
    while (paused_ != Pause::None) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(PumpSlice / Millisecond))) Handle(event);
      Pump();
      HideBarWhenDue();
    }
    PauseWaves(*sound_, false);
    PauseMidi(*music_, false);
    taps_.Clear();  // keys tapped in the pause were not meant for the game
    Show();
    return NowNs() - start;
  }

  // Takes every waiting event; the player's wish to leave ends the program
  // from wherever the game is.
  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (QuitSignalled || WindowGone(*video_)) closing_ = true;
    if (closing_) throw ProgramClosing{};
  }

  // Every operation pumps first, so the slice that ends at the deadline
  // does not: the game goes on at once. A pause on the way moves the
  // deadline by its length (a sleep of the story lasts as long as it
  // should); returns that length.
  std::int64_t WaitUntil(std::int64_t end) {
    std::int64_t paused = 0;
    for (std::int64_t now = NowNs(); now < end + paused; now = NowNs()) {
      if (paused_ != Pause::None) {
        paused += RestWhilePaused();
        continue;
      }
      const std::int64_t until = std::min(end + paused, now + PumpSlice);
      SleepUntil(until);
      if (until < end + paused) {
        Pump();
        HideBarWhenDue();
      }
    }
    if (paused_ != Pause::None) paused += RestWhilePaused();  // asked for just before the deadline
    return paused;
  }

  void PrintStats() const {
    const auto& presents = PresentTimes(*video_);
    std::cerr << "zorblix: " << presents.size() << " presents, p50 " << Percentile(presents, 0.5) << " us, p99 "
              << Percentile(presents, 0.99) << " us; " << lateness_.size() << " ticks late by p50 "
              << Percentile(lateness_, 0.5) << " us, p99 " << Percentile(lateness_, 0.99) << " us; "
              << musicStarts_.size() << " pieces started, the slowest in "
              << (musicStarts_.empty() ? 0 : *std::max_element(musicStarts_.begin(), musicStarts_.end())) << " us\n"
              << "zorblix: SoundFont " << (MusicSoundFont(*music_).empty() ? "none" : MusicSoundFont(*music_))
              << "; first frame " << firstFrameMs_ << " ms after the program started, after " << firstFrameCpuMs_
              << " ms of processor time\n";
  }

  SdlOptions options_;
  SdlLibrary library_;
  QuitSignals signals_;
  std::unique_ptr<SdlVideo, SdlVideoCloser> video_;
  std::unique_ptr<SdlSound, SdlSoundCloser> sound_;
  std::unique_ptr<SdlMusic, SdlMusicCloser> music_;
  std::unique_ptr<SdlPads, SdlPadsCloser> pads_;
  std::int64_t tickNs_;
  std::int64_t start_ = 0;
  std::int64_t ticks_ = -1;
  bool closing_ = false;
  enum class Pause { None, ByKey, ByFocus };
  Pause paused_ = Pause::None;
  bool inPlay_ = false;                 // between two ticks, not in a sequence
  bool inMenu_ = false;                 // the title menu waits for a key
  bool muted_ = false;
  static constexpr std::int64_t BarShownNs = 1'500'000'000;
  std::int64_t barUntil_ = 0;           // the volume bar shows until then (0: it does not)
  const char* barLabel_ = "";
  int barPercent_ = 0;
  const Surface* shown_ = nullptr;      // the game's surface, as last presented
  bool vsync_ = false;
  Surface overlaid_;                    // the copy that carries the port's signs
  std::span<const KeyBinding> keyMap_;  // as the game's polls give it
  TapLatch taps_;
  std::bitset<SDL_NUM_SCANCODES> withheld_;  // the port's keys, held: the game does not see them
  std::vector<Uint8> held_;                  // the keyboard as the game sees it
  bool stats_;
  std::vector<std::int64_t> lateness_;     // of each tick that was not overrun, in microseconds
  // When the first frame was shown, and the processor time the program's
  // own thread had taken by then (what a busy machine cannot inflate).
  std::int64_t firstFrameMs_ = -1, firstFrameCpuMs_ = -1;
  std::vector<std::int64_t> musicStarts_;  // how long each PlayMusic took, in microseconds
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) { return std::make_unique<SdlBackend>(options); }
