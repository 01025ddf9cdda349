// The keyboard component's input states: 36 flags, each set while one of
// its keys is held, as seen by the last PollKeys. The form binds 0 to 14.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

enum InputState {
  KeyUp = 0,
  KeyDown = 1,
  KeyLeft = 2,
  KeyRight = 3,
  KeySpace = 4,
  KeyEnter = 5,
  KeyEscape = 6,
  KeyF1 = 7,
  KeyF2 = 8,
  KeyF3 = 9,
  KeyF5 = 10,
  KeyF6 = 11,
  KeyF11 = 12,
  KeyF9 = 13,
  KeyF12 = 14,
};

constexpr int InputStateCount = 36;
using InputStates = std::bitset<InputStateCount>;

// Up to three keys per state, as Windows virtual-key codes; 0 is no key.
struct KeyBinding {
  InputState State;
  std::string_view Name;
  std::array<int, 3> Keys;
};
