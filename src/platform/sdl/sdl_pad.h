#pragma once

#include <memory>

#include "platform/input_states.h"
#include "platform/port.h"

union SDL_Event;

// Game controllers, which steer like the keys.
struct SdlPads;
struct SdlPadsCloser {
  void operator()(SdlPads* pads) const;
};
std::unique_ptr<SdlPads, SdlPadsCloser> OpenPads();
// A controller plugged in or out.
void HandlePadEvent(SdlPads& pads, const SDL_Event& event);
int PadCount(const SdlPads& pads);
// The input states the controllers' buttons and sticks hold now.
InputStates PadStates(const SdlPads& pads);
// The states one button sets (for a tap of it between two polls).
InputStates StatesOfPadButton(int button);
// The button that pauses play and goes on, as P does: Y, which is neither
// Enter (A, Start) nor Esc (B, Back) and sets no state of the game.
bool IsPadPauseButton(int button);
