// Game controllers: the D-pad and the left stick steer like the arrow keys,
// A or Start is Enter, B or Back is Esc. A controller can be plugged in or
// out at any time.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/sdl_pad.h"

namespace {

struct PadButton {
  SDL_GameControllerButton Button;
  InputState State;
};
constexpr PadButton PadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
    {SDL_CONTROLLER_BUTTON_A, KeyEnter},          {SDL_CONTROLLER_BUTTON_START, KeyEnter},
    {SDL_CONTROLLER_BUTTON_B, KeyEscape},         {SDL_CONTROLLER_BUTTON_BACK, KeyEscape},
};

}  // namespace

struct SdlPads {
  bool Open = false;
  std::vector<SDL_GameController*> Controllers;

  ~SdlPads() {
    for (SDL_GameController* c : Controllers) SDL_GameControllerClose(c);
    if (Open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

void SdlPadsCloser::operator()(SdlPads* pads) const { delete pads; }

std::unique_ptr<SdlPads, SdlPadsCloser> OpenPads() {
  std::unique_ptr<SdlPads, SdlPadsCloser> pads(new SdlPads);
  // Without controller support the keyboard still plays.
  pads->Open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The controllers already plugged in come as "added" events too.
  return pads;
}

void HandlePadEvent(SdlPads& pads, const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
      if (std::find(pads.Controllers.begin(), pads.Controllers.end(), c) == pads.Controllers.end())
        pads.Controllers.push_back(c);
      else
        SDL_GameControllerClose(c);  // the same one again: opened once is enough
    }
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(event.cdevice.which);
    auto at = std::find(pads.Controllers.begin(), pads.Controllers.end(), c);
    if (c && at != pads.Controllers.end()) {
      SDL_GameControllerClose(c);
      pads.Controllers.erase(at);
    }
  }
}

int PadCount(const SdlPads& pads) { return static_cast<int>(pads.Controllers.size()); }

InputStates StatesOfPadButton(int button) {
  InputStates states;
  for (const PadButton& b : PadButtons)
    if (b.Button == button) states.set(b.State);
  return states;
}

InputStates PadStates(const SdlPads& pads) {
  InputStates states;
  for (SDL_GameController* c : pads.Controllers) {
    for (const PadButton& b : PadButtons)
      if (SDL_GameControllerGetButton(c, b.Button)) states.set(b.State);
    // The stick steers only past its dead zone, so a stick at rest never drifts.
    const int x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    if (x < -StickDeadZone) states.set(KeyLeft);
    if (x > StickDeadZone) states.set(KeyRight);
    if (y < -StickDeadZone) states.set(KeyUp);
    if (y > StickDeadZone) states.set(KeyDown);
  }
  return states;
}
