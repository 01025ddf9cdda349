// The keyboard: the key map's keys as SDL scancodes, and the port's own keys.
#pragma once

#include <cstdint>
#include <span>

#include "platform/input_states.h"

// The SDL scancodes of a Windows virtual-key code; none for a code the
// keyboard map does not use. Numeric-pad digits are the pad's keys, so they
// count with NumLock on or off (the pad's arrows are the same keys).
std::span<const int> ScancodesOfVirtualKey(int virtualKey);
// The input states of a key map for a keyboard state as SDL_GetKeyboardState
// gives it (pressed[scancode] != 0 while held).
InputStates StatesOfKeys(std::span<const KeyBinding> keyMap, const std::uint8_t* pressed, int count);
// The input states that one key sets.
InputStates StatesOfScancode(std::span<const KeyBinding> keyMap, int scancode);

// What the port's own keys do. They never reach the game: Alt+Enter is not
// Enter to it.
enum class PortCommand { ToGame, Close, FullScreen, Pause, MusicDown, MusicUp, EffectsDown, EffectsUp, Mute, Screenshot };
// The command of a key pressed with these modifiers (SDL scancode, KMOD_* bits).
PortCommand PortCommandOfKey(int scancode, int modifiers);
