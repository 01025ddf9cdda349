// The desktop under the port's session (platform/port_session.h): the
// window, the keyboard and the controllers, the sounds and the music, the
// monotonic clock. The session decides the pause, the taps, the waits and
// the volumes; this device shows, sounds, keeps the player's settings and
// says what happened. Its routines lie in a file per family:
//   sdl_backend.cpp  opening and closing, the picture and its signs, the keys held, the sounds, the settings
//   sdl_events.cpp   the event pump, the ending signals, the port's keys, the clock
//   sdl_stats.cpp    what ZORBLIX_STATS measures
// Closing the window, Alt+F4, Ctrl+C in the window, SIGINT, SIGTERM, SIGHUP
// or SIGQUIT are seen at the next pump, and the session pumps at least
// every 10 ms while the game waits, sleeps or busy-polls the keys.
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

#include "platform/port_session.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_music.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_video.h"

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

class SdlDevice final : public PortDevice {
 public:
  explicit SdlDevice(const SdlOptions& options);
  ~SdlDevice() override;

  // sdl_events.cpp
  std::int64_t NowNs() override { return ::NowNs(); }
  void WaitUntil(std::int64_t ns) override;
  void RestUntil(std::int64_t ns) override;
  void Pump(std::vector<PortEvent>& events) override;

  // sdl_backend.cpp
  bool Focused() override;
  InputStates Held(std::span<const KeyBinding> keyMap) override;
  InputStates StatesOfKey(int scancode, std::span<const KeyBinding> keyMap) override;
  void Present(const Surface& picture, const PortSigns& signs, bool waitForVBlank) override;
  void ShowSigns(const Surface* picture, const PortSigns& signs) override;
  void Pause(bool paused) override;
  void VolumesChanged(const Volumes& volumes) override;
  void Carry(PortCommand command, const Surface* picture) override;
  void TickLate(std::int64_t ns) override;
  void PlayWave(int wave) override;
  void PlayMusic(const std::string& file) override;
  void StopMusic() override;
  void CloseMusic() override;
  void ShowCursor(bool show) override;
  std::uint64_t ClockMs() override;
  void ShowError(const std::string& message) override;
  bool Settled() override;

 private:
  // sdl_events.cpp
  void Handle(const SDL_Event& event, std::vector<PortEvent>& events);
  void KeyDown(const SDL_KeyboardEvent& key, std::vector<PortEvent>& events);
  // sdl_backend.cpp
  void Show(const Surface& picture, const PortSigns& signs);
  void ApplyVolumes();
  void KeepVSync();
  void KeepDraggedSize();
  void Changed();

  SdlOptions options_;
  SdlLibrary library_;
  QuitSignals signals_;
  std::unique_ptr<SdlVideo, SdlVideoCloser> video_;
  std::unique_ptr<SdlSound, SdlSoundCloser> sound_;
  std::unique_ptr<SdlMusic, SdlMusicCloser> music_;
  std::unique_ptr<SdlPads, SdlPadsCloser> pads_;
  bool startVSync_ = false;             // the setting at the start, which the game's F5 switches from
  bool vsync_ = false;                  // whether the picture waits for the vertical blank now
  std::int64_t sizeSettlesAt_ = 0;      // a dragged size is kept once the drag has rested (0: none to keep)
  bool vsyncKeyPressed_ = false;        // the player pressed F5 since its switch was last kept
  Surface overlaid_;                    // the copy that carries the port's signs
  std::span<const KeyBinding> keyMap_;  // as the game's polls give it
  std::bitset<SDL_NUM_SCANCODES> withheld_;  // the port's keys, held: the game does not see them
  std::vector<Uint8> held_;                  // the keyboard as the game sees it
  std::unique_ptr<SdlStats> stats_;
  std::unique_ptr<ScreenshotSaver, ScreenshotSaverCloser> shots_;
};
