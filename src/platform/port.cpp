#include "platform/port.h"

#include <algorithm>

namespace {

constexpr PortKey Table[] = {
    {"F4", "F4", 0x73, PortModifier::Alt, PortCommand::Close},  // where no window manager does it
    {"C", "KeyC", 0x43, PortModifier::Ctrl, PortCommand::Close},  // as in the terminal
    {"Return", "Enter", 0x0D, PortModifier::Alt, PortCommand::FullScreen},
    {"Keypad Enter", "NumpadEnter", 0x0D, PortModifier::Alt, PortCommand::FullScreen},
    {"Pause", "Pause", 0x13, PortModifier::Any, PortCommand::Pause},
    {"P", "KeyP", 0x50, PortModifier::Any, PortCommand::Pause},
    {"-", "Minus", 0xBD, PortModifier::Any, PortCommand::MusicDown},
    {"Keypad -", "NumpadSubtract", 0x6D, PortModifier::Any, PortCommand::MusicDown},
    {"=", "Equal", 0xBB, PortModifier::Any, PortCommand::MusicUp},  // the key of + and =
    {"Keypad +", "NumpadAdd", 0x6B, PortModifier::Any, PortCommand::MusicUp},
    {"[", "BracketLeft", 0xDB, PortModifier::Any, PortCommand::EffectsDown},
    {"]", "BracketRight", 0xDD, PortModifier::Any, PortCommand::EffectsUp},
    {"M", "KeyM", 0x4D, PortModifier::Any, PortCommand::Mute},
    {"PrintScreen", "PrintScreen", 0x2C, PortModifier::Any, PortCommand::Screenshot},
};

}  // namespace

std::span<const PortKey> PortKeys() { return Table; }

VolumeBar ChangeVolume(Volumes& v, PortCommand command) {
  struct VolumeKey {
    PortCommand Command;
    int Volumes::*Volume;
    int By;
    const char* Label;
  };
  static constexpr VolumeKey Keys[] = {
      {PortCommand::MusicDown, &Volumes::Music, -VolumeStep, "Music"},
      {PortCommand::MusicUp, &Volumes::Music, VolumeStep, "Music"},
      {PortCommand::EffectsDown, &Volumes::Effects, -VolumeStep, "Effects"},
      {PortCommand::EffectsUp, &Volumes::Effects, VolumeStep, "Effects"},
  };
  for (const VolumeKey& k : Keys)
    if (k.Command == command) {
      int& volume = v.*k.Volume;
      volume = std::clamp(volume + k.By, 0, 100);
      v.Muted = false;
      return {k.Label, volume};
    }
  // M
  v.Muted = !v.Muted;
  return {v.Muted ? "Muted" : "Music", v.Muted ? 0 : v.Music};
}
