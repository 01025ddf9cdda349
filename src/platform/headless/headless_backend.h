// The backend without a window or a sound device, for tests, benchmarks,
// --headless runs and time demos. Keys come from a script, Sleep and the
// timer advance a virtual clock at once, and waves and music are logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/tap_latch.h"

// The same input states for a number of polls in a row.
struct KeyRun {
  long long Polls = 1;
  InputStates States;
};

class HeadlessBackend : public Backend {
 public:
  // The keys seen by the following polls. When the script runs out, every
  // poll sees no key — or, with closeAtEnd, the program closes as if the
  // window had been closed.
  void SetKeyScript(std::vector<KeyRun> runs, bool closeAtEnd = false);
  // Appends a run to the script.
  void QueueKeys(InputStates states, long long polls = 1);
  // Keys as a keyboard sends them, between polls: the states go down or
  // up; one pressed and released before the next poll is still seen by it.
  // Polls see these on top of the script.
  void PressKeys(InputStates states);
  void ReleaseKeys(InputStates states);
  // Saves every presented frame as dir/frame-NNNNNN.bmp.
  void SaveFramesTo(const std::string& dir) { frameDir_ = dir; }
  void SetTickMs(double ms) { tickUs_ = static_cast<std::int64_t>(ms * 1000.0 + 0.5); }

  void Present(const Surface& surface, bool waitForVBlank) override;
  InputStates PollInput(std::span<const KeyBinding> keyMap) override;
  void PlayWave(int wave) override;
  void PlayMusic(const std::string& file) override;
  void StopMusic() override;
  void CloseMusic() override;
  void Sleep(int ms) override;
  void ShowCursor(bool show) override { CursorShown = show; }
  void WaitForNextTick() override;
  std::uint64_t ClockMs() override { return static_cast<std::uint64_t>(VirtualUs / 1000); }
  void ShowError(const std::string& message) override;

  // What happened, for tests to look at.
  int Presents = 0;
  int VSyncPresents = 0;            // presents made while waiting for the vertical blank
  long long Polls = 0;
  long long Ticks = 0;
  std::int64_t VirtualUs = 0;       // the virtual clock, in microseconds
  std::int64_t SleptMs = 0;         // all sleeps added up
  std::vector<int> Sleeps;          // every sleep, in order
  std::vector<std::string> Sounds;  // "wave 3", "music level1.mid", "stop music", "close music"
  std::vector<std::string> Errors;
  // Whether Sleeps and Sounds are kept: the tests look at them; the
  // program's own runs (a time demo, --headless) keep neither, as they grow
  // with every tick played and a run may go on for hours.
  bool KeepsLog = true;
  bool CursorShown = true;
  // A poll beyond this many ends the program, so a scenario that waits for
  // a key it never gets fails instead of hanging.
  long long MaxPolls = 50'000'000;

 private:
  void Log(std::string sound);

  std::vector<KeyRun> script_;
  std::size_t run_ = 0;
  long long usedInRun_ = 0;
  bool closeAtEnd_ = false;
  InputStates held_;
  TapLatch taps_;
  std::string frameDir_;
  std::int64_t tickUs_ = 15625;
};
