// The fake clock's device: see headless_device.h.
#include "platform/headless/headless_device.h"

#include <algorithm>

void HeadlessDevice::At(std::int64_t ns, PortEvent event) {
  const auto later = std::upper_bound(coming_.begin(), coming_.end(), ns,
                                      [](std::int64_t t, const auto& e) { return t < e.first; });
  coming_.insert(later, {ns, std::move(event)});
}

void HeadlessDevice::WaitUntil(std::int64_t ns) { Now = std::max(Now, ns); }

// An event ends a rest early, as a key does on the desktop.
void HeadlessDevice::RestUntil(std::int64_t ns) {
  if (!coming_.empty()) ns = std::min(ns, coming_.front().first);
  Now = std::max(Now, ns);
}

void HeadlessDevice::Pump(std::vector<PortEvent>& events) {
  auto due = coming_.begin();
  for (; due != coming_.end() && due->first <= Now; ++due) events.push_back(due->second);
  coming_.erase(coming_.begin(), due);
  if (Now >= GivesUpAt) events.push_back({.What = PortEvent::Close});
}

InputStates HeadlessDevice::StatesOfKey(int key, std::span<const KeyBinding> keyMap) {
  InputStates states;
  if (key == 0) return states;  // a binding's empty place, no key
  for (const KeyBinding& binding : keyMap)
    if (std::find(binding.Keys.begin(), binding.Keys.end(), key) != binding.Keys.end()) states.set(binding.State);
  return states;
}

InputStates HeadlessDevice::Held(std::span<const KeyBinding> keyMap) {
  InputStates states;
  for (int key : HeldKeys) states |= StatesOfKey(key, keyMap);
  return states;
}
