// The keyboard of the page: the key map's Windows virtual-key codes as the
// browser names the keys (KeyboardEvent.code), which name the key's place,
// not what it types, as SDL's scancodes do on the desktop. And the page's
// game controllers: the desktop's buttons by the browser's numbers.
#include <array>

#include "platform/web/web_backend.h"

namespace {

struct KeyCodes {
  int VirtualKey;
  std::array<std::string_view, 2> Codes;  // "" is none
};

constexpr KeyCodes Table[] = {
    {0x0D, {"Enter", "NumpadEnter"}},
    {0x1B, {"Escape", ""}},
    {0x20, {"Space", ""}},
    {0x25, {"ArrowLeft", ""}},
    {0x26, {"ArrowUp", ""}},
    {0x27, {"ArrowRight", ""}},
    {0x28, {"ArrowDown", ""}},
    {0x41, {"KeyA", ""}}, {0x42, {"KeyB", ""}}, {0x43, {"KeyC", ""}}, {0x44, {"KeyD", ""}},
    {0x45, {"KeyE", ""}}, {0x46, {"KeyF", ""}}, {0x47, {"KeyG", ""}}, {0x48, {"KeyH", ""}},
    {0x49, {"KeyI", ""}}, {0x4A, {"KeyJ", ""}}, {0x4B, {"KeyK", ""}}, {0x4C, {"KeyL", ""}},
    {0x4D, {"KeyM", ""}}, {0x4E, {"KeyN", ""}}, {0x4F, {"KeyO", ""}}, {0x50, {"KeyP", ""}},
    {0x51, {"KeyQ", ""}}, {0x52, {"KeyR", ""}}, {0x53, {"KeyS", ""}}, {0x54, {"KeyT", ""}},
    {0x55, {"KeyU", ""}}, {0x56, {"KeyV", ""}}, {0x57, {"KeyW", ""}}, {0x58, {"KeyX", ""}},
    {0x59, {"KeyY", ""}}, {0x5A, {"KeyZ", ""}},
    {0x60, {"Numpad0", ""}}, {0x61, {"Numpad1", ""}}, {0x62, {"Numpad2", ""}}, {0x63, {"Numpad3", ""}},
    {0x64, {"Numpad4", ""}}, {0x65, {"Numpad5", ""}}, {0x66, {"Numpad6", ""}}, {0x67, {"Numpad7", ""}},
    {0x68, {"Numpad8", ""}}, {0x69, {"Numpad9", ""}},
    {0x70, {"F1", ""}}, {0x71, {"F2", ""}}, {0x72, {"F3", ""}}, {0x73, {"F4", ""}},
    {0x74, {"F5", ""}}, {0x75, {"F6", ""}}, {0x76, {"F7", ""}}, {0x77, {"F8", ""}},
    {0x78, {"F9", ""}}, {0x79, {"F10", ""}}, {0x7A, {"F11", ""}}, {0x7B, {"F12", ""}},
};

// The names in the order the page numbers them: each key's first, then the second.
constexpr auto AllCodes = [] {
  std::array<std::string_view, std::size(Table) + 1> all{};
  std::size_t n = 0;
  for (const KeyCodes& k : Table)
    for (std::string_view code : k.Codes)
      if (!code.empty()) all[n++] = code;
  return all;
}();

// The buttons of a controller in the browser's standard layout
// (Gamepad.buttons), as the desktop maps them.
constexpr PagePadButton PadButtons[] = {
    {12, KeyUp},   {13, KeyDown},     // the D-pad
    {14, KeyLeft}, {15, KeyRight},
    {0, KeyEnter}, {9, KeyEnter},     // A, Start
    {1, KeyEscape}, {8, KeyEscape},   // B, Back
};

}  // namespace

std::span<const PagePadButton> PagePadButtons() { return PadButtons; }

std::span<const std::string_view> CodesOfVirtualKey(int virtualKey) {
  for (const KeyCodes& k : Table)
    if (k.VirtualKey == virtualKey) return std::span<const std::string_view>(k.Codes.data(), k.Codes[1].empty() ? 1 : 2);
  return {};
}

std::span<const std::string_view> AllKeyCodes() { return AllCodes; }
