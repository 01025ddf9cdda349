#include "platform/key_names.h"

#include <charconv>

#include "platform/port.h"

namespace {

struct NamedKey {
  std::string_view Name;
  int VirtualKey;
};
constexpr NamedKey NamedKeys[] = {
    {"Up", 0x26},       {"Down", 0x28},      {"Left", 0x25},   {"Right", 0x27},  {"Space", 0x20},
    {"Enter", 0x0D},    {"Tab", 0x09},       {"Backspace", 0x08}, {"Insert", 0x2D}, {"Delete", 0x2E},
    {"Home", 0x24},     {"End", 0x23},       {"PageUp", 0x21}, {"PageDown", 0x22},
};

}  // namespace

int VirtualKeyByName(std::string_view name) {
  for (const NamedKey& k : NamedKeys)
    if (k.Name == name) return k.VirtualKey;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];  // 0x41 .. 0x5A
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];  // 0x30 .. 0x39
  if (name.size() == 7 && name.substr(0, 6) == "Keypad" && name[6] >= '0' && name[6] <= '9') return 0x60 + name[6] - '0';
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] != '0') {
    int n = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (error == std::errc{} && end == name.data() + name.size() && n >= 1 && n <= 12) return 0x6F + n;
  }
  return 0;
}

bool IsPortKey(int virtualKey) {
  for (const PortKey& k : PortKeys())
    if (k.VirtualKey == virtualKey && k.Modifier == PortModifier::Any) return true;
  return false;
}
