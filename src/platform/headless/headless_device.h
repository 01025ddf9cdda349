// A device on a fake clock, under the port's session in tests: time passes
// only when the session waits or rests, what the player does comes as
// events set at times of that clock, keys are the key map's own numbers
// (Windows virtual-key codes), and what the session did to the device is
// kept for the tests to look at. Nothing waits for real.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_session.h"

class HeadlessDevice final : public PortDevice {
 public:
  // An event that comes at that time of the clock (nanoseconds), after those set for the same time.
  void At(std::int64_t ns, PortEvent event);

  // A session that rests on with nothing to come (a pause never ended) is
  // closed once the clock has passed this, as if the window had been: the
  // test fails instead of hanging.
  std::int64_t GivesUpAt = 3600'000 * Millisecond;

  // The player's side, as it stands.
  std::vector<int> HeldKeys;  // by virtual-key code
  bool HasFocus = true;

  // What the session did.
  std::int64_t Now = 0;  // the fake clock, in nanoseconds
  struct Shown {
    std::int64_t At;
    bool Picture;  // a picture of the game's presented, not only the signs changed
    PortSigns Signs;
  };
  std::vector<Shown> Shows;  // every present and every change of the signs, in order
  bool SoundPaused = false;
  std::vector<Volumes> VolumesTold;
  std::vector<PortCommand> Carried;
  std::vector<std::int64_t> Lateness;  // of each tick the rhythm kept
  bool CursorShown = true;
  std::vector<std::string> Sounds;

  std::int64_t NowNs() override { return Now; }
  void WaitUntil(std::int64_t ns) override;
  void RestUntil(std::int64_t ns) override;
  void Pump(std::vector<PortEvent>& events) override;
  bool Focused() override { return HasFocus; }
  InputStates Held(std::span<const KeyBinding> keyMap) override;
  InputStates StatesOfKey(int key, std::span<const KeyBinding> keyMap) override;
  void Present(const Surface&, const PortSigns& signs, bool) override { Shows.push_back({Now, true, signs}); }
  void ShowSigns(const Surface*, const PortSigns& signs) override { Shows.push_back({Now, false, signs}); }
  void Pause(bool paused) override { SoundPaused = paused; }
  void VolumesChanged(const Volumes& volumes) override { VolumesTold.push_back(volumes); }
  void Carry(PortCommand command, const Surface*) override { Carried.push_back(command); }
  void TickLate(std::int64_t ns) override { Lateness.push_back(ns); }
  void PlayWave(int wave) override { Sounds.push_back("wave " + std::to_string(wave)); }
  void PlayMusic(const std::string& file) override { Sounds.push_back("music " + file); }
  void StopMusic() override { Sounds.push_back("stop music"); }
  void CloseMusic() override { Sounds.push_back("close music"); }
  void ShowCursor(bool show) override { CursorShown = show; }
  std::uint64_t ClockMs() override { return static_cast<std::uint64_t>(Now / Millisecond); }
  void ShowError(const std::string& message) override { Sounds.push_back("error " + message); }

 private:
  std::vector<std::pair<std::int64_t, PortEvent>> coming_;  // in the order of their times
};
