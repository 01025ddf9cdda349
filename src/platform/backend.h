// What lies under the components: a window, a keyboard, a sound device and a
// clock. Three backends exist, each in a folder of its own: sdl/ for play on
// the desktop, web/ for the page, headless/ for tests, benchmarks and demos.
// Game code never sees which one it runs on.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/input_states.h"
#include "platform/surface.h"

// Thrown from inside Present, PollInput, Sleep or WaitForNextTick when the
// player closes the window (or the program gets SIGINT, SIGTERM, SIGHUP or SIGQUIT, or a demo
// runs out): it unwinds whatever sequence is running, and the program's
// entry catches it and ends with status 0.
struct ProgramClosing {};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the surface; waits for the vertical blank first when asked.
  virtual void Present(const Surface& surface, bool waitForVBlank) = 0;
  // The input states as the keys stand now, through the key map.
  virtual InputStates PollInput(std::span<const KeyBinding> keyMap) = 0;
  virtual void PlayWave(int wave) = 0;
  // Plays the MIDI file of that name from the current directory once.
  virtual void PlayMusic(const std::string& file) = 0;
  virtual void StopMusic() = 0;
  virtual void CloseMusic() = 0;
  // Pauses; nothing of the game runs meanwhile.
  virtual void Sleep(int ms) = 0;
  virtual void ShowCursor(bool show) = 0;
  // Rests until a key may have changed (a few milliseconds at most), so a
  // loop that polls for a key does not burn a core. Changes no input state.
  virtual void WaitForInput() {}
  // Returns when the next tick of the game timer is due.
  virtual void WaitForNextTick() = 0;
  // Milliseconds of a clock that seeds the random generator.
  virtual std::uint64_t ClockMs() = 0;
  // Tells the player about an error that stops the program.
  virtual void ShowError(const std::string& message) = 0;
  // False while something the backend sets up in the background may yet
  // stop the program (the music's SoundFont still loading): until then the
  // game has not really started.
  virtual bool Settled() { return true; }
};
