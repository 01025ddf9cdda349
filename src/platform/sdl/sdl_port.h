// The SDL2 backend's state record. Its routines lie in a file per family:
//   sdl_backend.cpp  opening and closing, the picture, the keys polled, the sounds
//   sdl_events.cpp   the event pump, the ending signals and the port's keys
//   sdl_pause.cpp    the pause, and the port's signs over the picture
//   sdl_clock.cpp    the sleeps, the title menu's rest and the game timer
//   sdl_stats.cpp    what ZORBLIX_STATS measures
// Closing the window, Alt+F4, Ctrl+C in the window, SIGINT, SIGTERM, SIGHUP
// or SIGQUIT are seen at the next pump, and a pump happens at least every
// 10 ms while the game waits, sleeps or busy-polls the keys.
#pragma once

#include <SDL.h>

#include <bitset>
#include <csignal>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/game_mode.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_music.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_video.h"
#include "platform/tap_latch.h"
#include "platform/tick_rhythm.h"

constexpr std::int64_t Millisecond = 1'000'000;      // in nanoseconds
constexpr std::int64_t PumpSlice = 10 * Millisecond;  // the longest stretch without a look at the events
// A drag of the window sends a size at every step; the size it comes to rest at
// is written to the settings once it has stood this long, not at each step.
constexpr std::int64_t DragSettles = 500 * Millisecond;

// The monotonic clock, in nanoseconds.
std::int64_t NowNs();

// SDL itself comes up first and goes last.
struct SdlLibrary {
  SdlLibrary();
  ~SdlLibrary();
};

// Ctrl+C, kill, the terminal closing (SIGHUP) and Ctrl+\ (SIGQUIT) all end
// the program the same orderly way, so a demo being recorded gets its end.
struct QuitSignals {
  static constexpr int Ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  QuitSignals();
  ~QuitSignals();
  // Whether one came since the backend opened.
  static bool Came();
  // While the error box waits for the player nothing pumps: an ending signal
  // ends the program there, with the status of the error it shows.
  void EndAtOnce();

 private:
  struct sigaction Old[std::size(Ending)] {};
};

// ZORBLIX_STATS: the cost of presenting, how late the ticks come, how long a
// piece takes to start, and when the first frame showed; printed at the end.
struct SdlStats {
  std::vector<std::int64_t> Lateness;     // of each tick that was not overrun, in microseconds
  std::vector<std::int64_t> MusicStarts;  // how long each PlayMusic took, in microseconds
  // When the first frame was shown, and the processor time the program's
  // own thread had taken by then (what a busy machine cannot inflate).
  std::int64_t FirstFrameMs = -1, FirstFrameCpuMs = -1;

  void FrameShown();
};
// The measuring, when ZORBLIX_STATS is set; else none.
std::unique_ptr<SdlStats> OpenStats();
void PrintStats(const SdlStats& stats, const SdlVideo& video, SdlMusic& music);

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const SdlOptions& options);
  ~SdlBackend() override;

  void Present(const Surface& surface, bool waitForVBlank) override;
  InputStates PollInput(std::span<const KeyBinding> keyMap) override;
  void WaitForInput() override;
  void PlayWave(int wave) override;
  void PlayMusic(const std::string& file) override;
  void StopMusic() override;
  void CloseMusic() override;
  void Sleep(int ms) override;
  void ShowCursor(bool show) override;
  void WaitForNextTick() override;
  std::uint64_t ClockMs() override;
  void ShowError(const std::string& message) override;
  bool Settled() override;

 private:
  // sdl_events.cpp
  void Pump();
  void Handle(const SDL_Event& event);
  void KeyDown(const SDL_KeyboardEvent& key);
  void VolumeKey(PortCommand command);
  void ApplyVolumes();
  void TakeScreenshot();
  void KeepVSync();
  void Changed();
  void KeepDraggedSize();
  // sdl_pause.cpp
  void TogglePause();
  void Show();
  void HideBarWhenDue();
  std::int64_t RestWhilePaused();
  // sdl_clock.cpp
  std::int64_t WaitUntil(std::int64_t end);

  SdlOptions options_;
  SdlLibrary library_;
  QuitSignals signals_;
  std::unique_ptr<SdlVideo, SdlVideoCloser> video_;
  std::unique_ptr<SdlSound, SdlSoundCloser> sound_;
  std::unique_ptr<SdlMusic, SdlMusicCloser> music_;
  std::unique_ptr<SdlPads, SdlPadsCloser> pads_;
  TickRhythm rhythm_;
  bool closing_ = false;
  enum class Pause { None, ByKey, ByFocus };
  Pause paused_ = Pause::None;
  GameMode mode_;
  std::int64_t barUntil_ = 0;           // the volume bar shows until then (0: it does not)
  const char* barLabel_ = "";
  int barPercent_ = 0;
  const Surface* shown_ = nullptr;      // the game's surface, as last presented
  bool startVSync_ = false;             // the setting at the start, which the game's F5 switches from
  bool vsync_ = false;                  // whether the picture waits for the vertical blank now
  std::int64_t sizeSettlesAt_ = 0;     // a dragged size is kept once the drag has rested (0: none to keep)
  bool vsyncKeyPressed_ = false;        // the player pressed F5 since its switch was last kept
  Surface overlaid_;                    // the copy that carries the port's signs
  std::span<const KeyBinding> keyMap_;  // as the game's polls give it
  TapLatch taps_;
  std::bitset<SDL_NUM_SCANCODES> withheld_;  // the port's keys, held: the game does not see them
  std::vector<Uint8> held_;                  // the keyboard as the game sees it
  std::unique_ptr<SdlStats> stats_;
  std::unique_ptr<ScreenshotSaver, ScreenshotSaverCloser> shots_;
};
