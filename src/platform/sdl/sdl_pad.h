#pragma once

#include <memory>

#include "platform/input_states.h"

union SDL_Event;

// Game controllers, which steer like the keys.
struct SdlPads;
struct SdlPadsCloser {
  void operator()(SdlPads* pads) const;
};
constexpr int StickDeadZone = 10000;  // of 32767: a third of the stick's way
std::unique_ptr<SdlPads, SdlPadsCloser> OpenPads();
// A controller plugged in or out.
void HandlePadEvent(SdlPads& pads, const SDL_Event& event);
int PadCount(const SdlPads& pads);
// The input states the controllers' buttons and sticks hold now.
InputStates PadStates(const SdlPads& pads);
// The states one button sets (for a tap of it between two polls).
InputStates StatesOfPadButton(int button);
