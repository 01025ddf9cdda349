// The port's rules, once for every backend: the pause (P, a lost focus, a
// hidden page; never in the title menu), the taps the game sees and those it
// must not, the waits that a pause lengthens, the game timer's rhythm, the
// volumes and their bar, and the port's keys. The session is the Backend the
// game talks to; under it each backend is a PortDevice, which only does what
// it is told (a window, a page, a fake clock for the tests) and says what
// the player did.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/game_mode.h"
#include "platform/port.h"
#include "platform/tap_latch.h"
#include "platform/tick_rhythm.h"

constexpr std::int64_t Millisecond = 1'000'000;  // in nanoseconds, the devices' clocks' unit

// What the player (or the machine) did, as a device tells the session.
struct PortEvent {
  enum Kind {
    PortKeyGiven,  // one of the port's keys or buttons (Command says which)
    KeyDown,       // a key of the game's went down (never a repeat), by the device's number for it
    StatesDown,    // input states pressed directly: a controller's button, a control of the page
    LetGo,         // the keyboard went elsewhere: nothing tapped so far is the game's
    FocusLost,     // another window taken to the front
    FocusGained,
    PageHidden,    // the page's tab hidden, or shown again (Hidden says which)
    PointerMoved,
    Close,         // the window closed, a signal to end, Alt+F4
    Failed,        // the device cannot go on: Failure is thrown to the game
  };
  Kind What;
  PortCommand Command = PortCommand::ToGame;
  int Key = 0;
  InputStates States{};
  bool Hidden = false;
  std::exception_ptr Failure{};
};

// The port's signs over the picture, as they stand.
struct PortSigns {
  bool Pause = false;
  bool Bar = false;           // the volume bar shows
  VolumeBar Volume{"", 0};    // what it shows
  std::int64_t BarUntil = 0;  // when it goes (a new one has a new time)
};

// How often a device wants the events looked at, in nanoseconds.
struct PortPace {
  double TickMs = 15.625;                       // the game timer's period
  std::int64_t LookEvery = 10 * Millisecond;    // the longest wait between two looks at the events
  std::int64_t MenuRest = 10 * Millisecond;     // the title menu's longest rest (input ends it early)
  std::int64_t PauseRest = 10 * Millisecond;    // a paused game's rest between two looks
};

// What lies under the session: the window, the page or a fake. Every call
// returns normally; whatever must end the game comes back as an event.
class PortDevice {
 public:
  virtual ~PortDevice() = default;

  // The device's monotonic clock, in nanoseconds.
  virtual std::int64_t NowNs() = 0;
  // Waits to the time exactly (the timer's ticks, a sleep's end).
  virtual void WaitUntil(std::int64_t ns) = 0;
  // Rests until the time, or earlier when an event may have come.
  virtual void RestUntil(std::int64_t ns) = 0;
  // The events that came since the last pump, in order. A device whose
  // events come by themselves (the page's) hands them to Take instead.
  virtual void Pump(std::vector<PortEvent>& events) = 0;
  // Whether the keyboard is the program's; without it the game sees no key.
  virtual bool Focused() { return true; }
  // The input states held now, through the key map.
  virtual InputStates Held(std::span<const KeyBinding> keyMap) = 0;
  // The input states one key (by the device's number for it) sets.
  virtual InputStates StatesOfKey(int key, std::span<const KeyBinding> keyMap) = 0;

  // The game's picture, with the signs over a copy of it.
  virtual void Present(const Surface& picture, const PortSigns& signs, bool waitForVBlank) = 0;
  // The signs changed over the picture last presented (none yet: null).
  virtual void ShowSigns(const Surface* picture, const PortSigns& signs) = 0;
  // The pause rests the device (the sounds stop where they are), and ends.
  virtual void Pause(bool paused) = 0;
  // The player changed the volumes (a setting the device may keep).
  virtual void VolumesChanged(const Volumes& volumes) = 0;
  // A command the device carries out itself: full screen, a screenshot of the picture.
  virtual void Carry(PortCommand command, const Surface* picture) = 0;
  // A tick came this late after its time (only ticks the rhythm kept).
  virtual void TickLate(std::int64_t) {}

  // The game's own calls, passed through.
  virtual void PlayWave(int wave) = 0;
  virtual void PlayMusic(const std::string& file) = 0;
  virtual void StopMusic() = 0;
  virtual void CloseMusic() = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual std::uint64_t ClockMs() = 0;
  virtual void ShowError(const std::string& message) = 0;
  // False while something set up in the background may yet stop the program.
  virtual bool Settled() { return true; }
};

class PortSession final : public Backend {
 public:
  PortSession(std::unique_ptr<PortDevice> device, const PortPace& pace, const Volumes& volumes);

  void Present(const Surface& surface, bool waitForVBlank) override;
  InputStates PollInput(std::span<const KeyBinding> keyMap) override;
  void PlayWave(int wave) override { device_->PlayWave(wave); }
  void PlayMusic(const std::string& file) override { device_->PlayMusic(file); }
  void StopMusic() override { device_->StopMusic(); }
  void CloseMusic() override { device_->CloseMusic(); }
  void Sleep(int ms) override;
  void ShowCursor(bool show) override { device_->ShowCursor(show); }
  void WaitForInput() override;
  void WaitForNextTick() override;
  std::uint64_t ClockMs() override { return device_->ClockMs(); }
  void ShowError(const std::string& message) override { device_->ShowError(message); }
  bool Settled() override { return device_->Settled(); }

  // An event of the device's, whenever it comes; never throws (a close or a
  // failure is thrown from the game's next wait or poll). Returns false for
  // a key or a state the game must not see (pressed in a pause).
  bool Take(const PortEvent& event);

  bool Paused() const;
  const Volumes& CurrentVolumes() const { return volumes_; }
  // How many of the game's polls have seen the input state.
  long long PollsWith(int state) const;

 private:
  void Command(PortCommand command);
  void TogglePause();
  void VolumeKey(PortCommand command);
  // The pause may have begun or ended: the signs say so.
  void PauseMaybeChanged();
  PortSigns Signs();
  void ShowSigns();
  void HideBarWhenDue();
  // Takes the device's events; the player's wish to leave (or a device's
  // failure) ends the game from here.
  void Look();
  // Waits to end, lengthened by any pause on the way; returns the pause's length.
  std::int64_t WaitUntil(std::int64_t end);
  std::int64_t RestWhilePaused();

  std::unique_ptr<PortDevice> device_;
  PortPace pace_;
  GameMode mode_;
  TickRhythm rhythm_;
  TapLatch taps_;
  Volumes volumes_;
  // The pause's reasons: the key (or a button), another window taken to the
  // front in play, the page's tab hidden.
  bool byKey_ = false, byFocus_ = false, hidden_ = false;
  bool signPaused_ = false;  // whether the signs say paused
  VolumeBar bar_{"", 0};
  std::int64_t barUntil_ = 0;  // the volume bar shows until then (0: it does not)
  const Surface* shown_ = nullptr;
  std::span<const KeyBinding> keyMap_;
  bool keyMapKnown_ = false;  // the game has polled once
  bool closing_ = false;
  std::exception_ptr failure_;
  std::vector<PortEvent> events_;
  std::vector<long long> pollsWith_ = std::vector<long long>(InputStateCount);
};

// The port's commands given before the session exists (a key pressed with
// the one that starts the page) wait for it, and are carried out once it is.
class PortMailbox {
 public:
  void Give(PortCommand command);
  // The session that takes the commands from now on (null: none, they wait).
  void Attach(PortSession* session);

 private:
  PortSession* session_ = nullptr;
  std::vector<PortCommand> waiting_;
};
