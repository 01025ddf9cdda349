// Demos: the key states seen at every PollKeys, with the seed and the tick
// period, as a small readable text file. A demo played back gives the game
// the same states at the same polls, so it plays the same game again.
//
//   zorblix-demo 1
//   seed 1234
//   tick-ms 15.625
//   120 -                 (120 polls with no state set)
//   3 KeyLeft
//   10 KeyLeft+KeyUp
//   end
//
// The headless backend's key scripts are the same runs, so a test can state
// a scenario as a short demo.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/user_files.h"

struct Game;

struct Demo {
  std::uint64_t Seed = 0;
  double TickMs = 15.625;
  std::vector<KeyRun> Runs;
};

// A file that is not a demo: names the file and the line ("play.demo:3: what").
// It is refused before anything runs.
struct DemoError : FileProblemError {
  explicit DemoError(FileProblem problem) : FileProblemError(std::move(problem), Refused) {}
};

// Reads a demo's text; path names it in a DemoError.
Demo ParseDemo(std::string_view text, const std::string& path);
// The demo as its file holds it; ParseDemo reads it back as the same demo.
std::string DemoText(const Demo& demo);
std::string DemoHeader(std::uint64_t seed, double tickMs);  // the first three lines
std::string RunLine(const KeyRun& run);                      // "3 KeyLeft+KeyUp\n"
Demo LoadDemo(const std::string& path);
std::string InputStatesText(const InputStates& states);  // "KeyLeft+KeyUp", or "-"

// Forwards every operation to the backend under it; the demo backends
// change only what they must.
class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}
  void Present(const Surface& s, bool vsync) override { inner_.Present(s, vsync); }
  InputStates PollInput(std::span<const KeyBinding> keyMap) override { return inner_.PollInput(keyMap); }
  void PlayWave(int wave) override { inner_.PlayWave(wave); }
  void PlayMusic(const std::string& file) override { inner_.PlayMusic(file); }
  void StopMusic() override { inner_.StopMusic(); }
  void CloseMusic() override { inner_.CloseMusic(); }
  void Sleep(int ms) override { inner_.Sleep(ms); }
  void ShowCursor(bool show) override { inner_.ShowCursor(show); }
  void WaitForInput() override { inner_.WaitForInput(); }
  void WaitForNextTick() override { inner_.WaitForNextTick(); }
  std::uint64_t ClockMs() override { return inner_.ClockMs(); }
  void ShowError(const std::string& message) override { inner_.ShowError(message); }
  bool Settled() override { return inner_.Settled(); }

 protected:
  Backend& inner_;
};

// Records the states of every poll while forwarding everything to the
// backend under it. Each finished run is written at once; Finish writes the
// last run and the end mark, also when the program ends by a closed window
// or a signal. A write that fails does not stop play; the file's Error()
// tells it after the game.
class RecordingBackend : public ForwardingBackend {
 public:
  // out is open already: the demo's file is opened before any window. The
  // caller keeps it, and puts it in place once the game has started.
  RecordingBackend(Backend& inner, OutputFile& out, std::uint64_t seed, double tickMs);
  ~RecordingBackend() override;
  void Finish();
  InputStates PollInput(std::span<const KeyBinding> keyMap) override;

 private:
  void WriteRun();

  OutputFile& out_;
  KeyRun run_{0, {}};
  bool finished_ = false;
};

// Plays a demo back on a backend with a window: the demo's states replace
// the keyboard, which is still polled so that closing the window works.
// When the demo runs out, the program ends.
class PlaybackBackend : public ForwardingBackend {
 public:
  PlaybackBackend(Backend& inner, std::vector<KeyRun> runs);
  InputStates PollInput(std::span<const KeyBinding> keyMap) override;

 private:
  HeadlessBackend script_;
};

// A hash of the whole game state, the random generator and the surface: the
// same demo gives the same hash on every run and machine.
std::uint64_t GameHash(const Game& g);

// One line of JSON with what a tick left: tick, level, lives, score, the
// hero and each ghost, the speed, the parity, the bonus-item clock, the
// levels cleared in this game and the extra lives still to come for a score.
std::string TraceLine(const Game& g, long long tick);
