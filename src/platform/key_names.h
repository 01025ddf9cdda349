// Keys by name, for the extra key bindings of the settings file: the
// letters, the digits, F1 to F12, the arrows ("Up", "Down", "Left",
// "Right"), "Space", "Enter", "Tab", "Backspace", "Insert", "Delete",
// "Home", "End", "PageUp", "PageDown" and the numeric pad's digits
// ("Keypad0" to "Keypad9"). A key is its Windows virtual-key code, as in
// the key map.
#pragma once

#include <string_view>

// The key's code, or 0 for a name that is no key.
int VirtualKeyByName(std::string_view name);
// The port's own keys that act whatever the modifiers (P pauses, M mutes):
// no state can have them.
bool IsPortKey(int virtualKey);
