// The keyboard: the key map's Windows virtual-key codes as SDL scancodes,
// read as the keys stand now.
#include <SDL.h>

#include <array>
#include <vector>

#include "platform/sdl/sdl_keys.h"

namespace {

struct KeyScancodes {
  int VirtualKey;
  std::array<int, 2> Scancodes;  // 0 is none
};

// Scancodes name the key's place on the keyboard, not what it types, so
// the numeric pad's digits are the same keys with NumLock on or off, where
// they are the pad's arrows.
constexpr KeyScancodes Table[] = {
    {0x08, {SDL_SCANCODE_BACKSPACE, 0}},
    {0x09, {SDL_SCANCODE_TAB, 0}},
    {0x0D, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
    {0x21, {SDL_SCANCODE_PAGEUP, 0}},
    {0x22, {SDL_SCANCODE_PAGEDOWN, 0}},
    {0x23, {SDL_SCANCODE_END, 0}},
    {0x24, {SDL_SCANCODE_HOME, 0}},
    {0x2D, {SDL_SCANCODE_INSERT, 0}},
    {0x2E, {SDL_SCANCODE_DELETE, 0}},
    {0x30, {SDL_SCANCODE_0, 0}}, {0x31, {SDL_SCANCODE_1, 0}}, {0x32, {SDL_SCANCODE_2, 0}},
    {0x33, {SDL_SCANCODE_3, 0}}, {0x34, {SDL_SCANCODE_4, 0}}, {0x35, {SDL_SCANCODE_5, 0}},
    {0x36, {SDL_SCANCODE_6, 0}}, {0x37, {SDL_SCANCODE_7, 0}}, {0x38, {SDL_SCANCODE_8, 0}},
    {0x39, {SDL_SCANCODE_9, 0}},
    {0x1B, {SDL_SCANCODE_ESCAPE, 0}},
    {0x20, {SDL_SCANCODE_SPACE, 0}},
    {0x25, {SDL_SCANCODE_LEFT, 0}},
    {0x26, {SDL_SCANCODE_UP, 0}},
    {0x27, {SDL_SCANCODE_RIGHT, 0}},
    {0x28, {SDL_SCANCODE_DOWN, 0}},
    {0x41, {SDL_SCANCODE_A, 0}}, {0x42, {SDL_SCANCODE_B, 0}}, {0x43, {SDL_SCANCODE_C, 0}},
    {0x44, {SDL_SCANCODE_D, 0}}, {0x45, {SDL_SCANCODE_E, 0}}, {0x46, {SDL_SCANCODE_F, 0}},
    {0x47, {SDL_SCANCODE_G, 0}}, {0x48, {SDL_SCANCODE_H, 0}}, {0x49, {SDL_SCANCODE_I, 0}},
    {0x4A, {SDL_SCANCODE_J, 0}}, {0x4B, {SDL_SCANCODE_K, 0}}, {0x4C, {SDL_SCANCODE_L, 0}},
    {0x4D, {SDL_SCANCODE_M, 0}}, {0x4E, {SDL_SCANCODE_N, 0}}, {0x4F, {SDL_SCANCODE_O, 0}},
    {0x50, {SDL_SCANCODE_P, 0}}, {0x51, {SDL_SCANCODE_Q, 0}}, {0x52, {SDL_SCANCODE_R, 0}},
    {0x53, {SDL_SCANCODE_S, 0}}, {0x54, {SDL_SCANCODE_T, 0}}, {0x55, {SDL_SCANCODE_U, 0}},
    {0x56, {SDL_SCANCODE_V, 0}}, {0x57, {SDL_SCANCODE_W, 0}}, {0x58, {SDL_SCANCODE_X, 0}},
    {0x59, {SDL_SCANCODE_Y, 0}}, {0x5A, {SDL_SCANCODE_Z, 0}},
    {0x60, {SDL_SCANCODE_KP_0, 0}}, {0x61, {SDL_SCANCODE_KP_1, 0}}, {0x62, {SDL_SCANCODE_KP_2, 0}},
    {0x63, {SDL_SCANCODE_KP_3, 0}}, {0x64, {SDL_SCANCODE_KP_4, 0}}, {0x65, {SDL_SCANCODE_KP_5, 0}},
    {0x66, {SDL_SCANCODE_KP_6, 0}}, {0x67, {SDL_SCANCODE_KP_7, 0}}, {0x68, {SDL_SCANCODE_KP_8, 0}},
    {0x69, {SDL_SCANCODE_KP_9, 0}},
    {0x70, {SDL_SCANCODE_F1, 0}}, {0x71, {SDL_SCANCODE_F2, 0}}, {0x72, {SDL_SCANCODE_F3, 0}},
    {0x73, {SDL_SCANCODE_F4, 0}}, {0x74, {SDL_SCANCODE_F5, 0}}, {0x75, {SDL_SCANCODE_F6, 0}},
    {0x76, {SDL_SCANCODE_F7, 0}}, {0x77, {SDL_SCANCODE_F8, 0}}, {0x78, {SDL_SCANCODE_F9, 0}},
    {0x79, {SDL_SCANCODE_F10, 0}}, {0x7A, {SDL_SCANCODE_F11, 0}}, {0x7B, {SDL_SCANCODE_F12, 0}},
};

}  // namespace

PortCommand PortCommandOfKey(int scancode, int modifiers) {
  // The port's keys by scancode, looked up by name once rather than at every key.
  static const std::vector<int> scancodes = [] {
    std::vector<int> all;
    for (const PortKey& k : PortKeys()) all.push_back(SDL_GetScancodeFromName(k.SdlName.data()));
    return all;
  }();
  const auto keys = PortKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const PortKey& k = keys[i];
    const int needs = k.Modifier == PortModifier::Alt ? KMOD_ALT : k.Modifier == PortModifier::Ctrl ? KMOD_CTRL : 0;
    if (scancodes[i] == scancode && (needs == 0 || (modifiers & needs))) return k.Command;
  }
  return PortCommand::ToGame;
}

std::span<const int> ScancodesOfVirtualKey(int virtualKey) {
  for (const KeyScancodes& k : Table)
    if (k.VirtualKey == virtualKey) return std::span<const int>(k.Scancodes.data(), k.Scancodes[1] ? 2 : 1);
  return {};
}

namespace {

template <typename IsDown>
InputStates StatesOf(std::span<const KeyBinding> keyMap, IsDown isDown) {
  InputStates states;
  for (const KeyBinding& binding : keyMap)
    for (int key : binding.Keys)
      for (int scancode : ScancodesOfVirtualKey(key))
        if (scancode > 0 && isDown(scancode)) states.set(binding.State);
  return states;
}

}  // namespace

InputStates StatesOfKeys(std::span<const KeyBinding> keyMap, const std::uint8_t* pressed, int count) {
  return StatesOf(keyMap, [&](int scancode) { return scancode < count && pressed[scancode]; });
}

InputStates StatesOfScancode(std::span<const KeyBinding> keyMap, int scancode) {
  return StatesOf(keyMap, [&](int s) { return s == scancode; });
}
