#include "platform/headless/headless_backend.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "platform/bmp.h"

void HeadlessBackend::SetKeyScript(std::vector<KeyRun> runs, bool closeAtEnd) {
  script_ = std::move(runs);
  run_ = 0;
  usedInRun_ = 0;
  closeAtEnd_ = closeAtEnd;
}

void HeadlessBackend::QueueKeys(InputStates states, long long polls) { script_.push_back({polls, states}); }

void HeadlessBackend::Present(const Surface& surface, bool waitForVBlank) {
  ++Presents;
  if (waitForVBlank) ++VSyncPresents;
  if (!frameDir_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.bmp", Presents);
    SaveBmp(surface, frameDir_ + name);
  }
}

void HeadlessBackend::PressKeys(InputStates states) {
  held_ |= states;
  taps_.KeyDown(states);
}

void HeadlessBackend::ReleaseKeys(InputStates states) { held_ &= ~states; }

InputStates HeadlessBackend::PollInput(std::span<const KeyBinding>) {
  if (++Polls > MaxPolls) throw ProgramClosing{};
  const InputStates keyboard = taps_.Poll(held_);
  while (run_ < script_.size() && usedInRun_ >= script_[run_].Polls) {
    ++run_;
    usedInRun_ = 0;
  }
  if (run_ >= script_.size()) {
    if (closeAtEnd_) throw ProgramClosing{};
    return keyboard;
  }
  ++usedInRun_;
  return script_[run_].States | keyboard;
}

void HeadlessBackend::Log(std::string sound) {
  if (KeepsLog) Sounds.push_back(std::move(sound));
}
void HeadlessBackend::PlayWave(int wave) { Log("wave " + std::to_string(wave)); }
void HeadlessBackend::PlayMusic(const std::string& file) { Log("music " + file); }
void HeadlessBackend::StopMusic() { Log("stop music"); }
void HeadlessBackend::CloseMusic() { Log("close music"); }

void HeadlessBackend::Sleep(int ms) {
  if (ms < 0) ms = 0;
  if (KeepsLog) Sleeps.push_back(ms);
  SleptMs += ms;
  VirtualUs += static_cast<std::int64_t>(ms) * 1000;
}

void HeadlessBackend::WaitForNextTick() {
  ++Ticks;
  VirtualUs += tickUs_;
}

void HeadlessBackend::ShowError(const std::string& message) {
  Errors.push_back(message);
  std::cerr << message << '\n';
}
