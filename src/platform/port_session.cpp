// The port's rules over a device: see port_session.h. Everything here runs
// on the device's clock and events, so the tests drive it on a fake one.
#include "platform/port_session.h"

#include <algorithm>
#include <utility>

PortSession::PortSession(std::unique_ptr<PortDevice> device, const PortPace& pace, const Volumes& volumes)
    : device_(std::move(device)), pace_(pace), rhythm_(pace.TickMs), volumes_(volumes) {}

void PortSession::Present(const Surface& surface, bool waitForVBlank) {
  Look();
  shown_ = &surface;
  device_->Present(surface, Signs(), waitForVBlank);
}

// The keys as they stand now, with the taps made since the last poll. The
// game's first poll gives the key map, and the keys pressed before it are
// read through it then.
InputStates PortSession::PollInput(std::span<const KeyBinding> keyMap) {
  keyMap_ = keyMap;
  keyMapKnown_ = true;
  taps_.Map([&](int key) { return device_->StatesOfKey(key, keyMap); });
  Look();
  if (!device_->Focused()) {
    taps_.Clear();
    return {};
  }
  const InputStates seen = taps_.Poll(device_->Held(keyMap));
  for (int s = 0; s < InputStateCount; ++s) pollsWith_[s] += seen[s];
  return seen;
}

long long PortSession::PollsWith(int state) const {
  return state >= 0 && state < InputStateCount ? pollsWith_[state] : 0;
}

// A sleep of a sequence (the opening, the story): paused time does not
// count, so it ends as long after its start as asked, plus the pause.
void PortSession::Sleep(int ms) {
  mode_.Sleeps();
  const std::int64_t end = device_->NowNs() + std::max(ms, 0) * Millisecond;
  Look();
  WaitUntil(end);
}

// The title menu rests until a key may have come; nothing pauses it.
void PortSession::WaitForInput() {
  mode_.WaitsForInput();
  byKey_ = byFocus_ = false;
  PauseMaybeChanged();
  device_->RestUntil(device_->NowNs() + pace_.MenuRest);
  Look();
  HideBarWhenDue();
}

// Between two ticks the game is in play (a sequence runs inside a tick), and
// a pause rests here: no tick runs and no key is polled meanwhile, and the
// rhythm starts anew after it. The game sees nothing of a pause, and a demo
// recorded with pauses is the same demo as one without.
void PortSession::WaitForNextTick() {
  // The pointer is hidden while a level is played, in the window too.
  if (!mode_.InPlay()) device_->ShowCursor(false);
  mode_.WaitsForTick();
  PauseMaybeChanged();  // a page hidden in the title menu pauses the play that follows
  const std::int64_t due = rhythm_.Due(device_->NowNs());
  Look();
  if (WaitUntil(due) > 0)
    rhythm_.StartAnew(device_->NowNs());
  else if (!rhythm_.StartedAnew())
    device_->TickLate(device_->NowNs() - due);
  rhythm_.Ticked();
}

// Each operation looks at the events first, so the slice that ends at the
// deadline does not: the game goes on at once. A pause on the way moves the
// deadline by its length.
std::int64_t PortSession::WaitUntil(std::int64_t end) {
  std::int64_t paused = 0;
  for (std::int64_t now = device_->NowNs(); now < end + paused; now = device_->NowNs()) {
    if (Paused()) {
      paused += RestWhilePaused();
      continue;
    }
    const std::int64_t until = std::min(end + paused, now + pace_.LookEvery);
    device_->WaitUntil(until);
    if (until < end + paused) {
      Look();
      HideBarWhenDue();
    }
  }
  if (Paused()) paused += RestWhilePaused();  // asked for just before the deadline
  return paused;
}

// No tick, no poll, no sound until the pause ends; the window stays alive
// and can still be closed. Keys tapped before the pause and not yet polled
// were not meant for the game, nor those pressed in it (Take refuses them).
// Returns how long the pause lasted.
std::int64_t PortSession::RestWhilePaused() {
  const std::int64_t start = device_->NowNs();
  taps_.Clear();
  device_->Pause(true);
  while (Paused()) {
    device_->RestUntil(device_->NowNs() + pace_.PauseRest);
    Look();
    HideBarWhenDue();
  }
  device_->Pause(false);
  return device_->NowNs() - start;
}

void PortSession::Look() {
  events_.clear();
  device_->Pump(events_);
  for (const PortEvent& event : events_) Take(event);
  if (closing_) throw ProgramClosing{};
  if (failure_) std::rethrow_exception(failure_);
}

bool PortSession::Take(const PortEvent& event) {
  switch (event.What) {
    case PortEvent::PortKeyGiven:
      Command(event.Command);
      return true;
    case PortEvent::KeyDown:
      if (Paused()) return false;
      taps_.KeyDown(device_->StatesOfKey(event.Key, keyMap_));
      // Before the game's first poll the key map is not known yet: the key
      // is kept, so that one pressed as the game starts is not lost.
      if (!keyMapKnown_) taps_.KeyDownUnmapped(event.Key);
      return true;
    case PortEvent::StatesDown:
      if (Paused()) return false;
      taps_.KeyDown(event.States);
      return true;
    case PortEvent::LetGo:
      taps_.Clear();
      return true;
    case PortEvent::FocusLost:
      // Another window taken to the front pauses play, and coming back resumes it.
      if (mode_.InPlay() && !Paused()) byFocus_ = true;
      break;
    case PortEvent::FocusGained:
      byFocus_ = false;
      break;
    case PortEvent::PageHidden:
      hidden_ = event.Hidden;
      break;
    case PortEvent::PointerMoved:
      // Outside play (the menu, the story, a pause) the pointer comes back when moved.
      if (!mode_.InPlay() || Paused()) device_->ShowCursor(true);
      return true;
    case PortEvent::Close:
      closing_ = true;
      return true;
    case PortEvent::Failed:
      failure_ = event.Failure;
      return true;
  }
  PauseMaybeChanged();
  return true;
}

// Whatever the title menu is doing, it waits for a key anyway: it never pauses.
bool PortSession::Paused() const { return mode_.MayPause() && (byKey_ || byFocus_ || hidden_); }

void PortSession::Command(PortCommand command) {
  switch (command) {
    case PortCommand::Pause:
      TogglePause();
      break;
    case PortCommand::Close:
      closing_ = true;
      break;
    case PortCommand::MusicDown:
    case PortCommand::MusicUp:
    case PortCommand::EffectsDown:
    case PortCommand::EffectsUp:
    case PortCommand::Mute:
      VolumeKey(command);
      break;
    case PortCommand::FullScreen:
    case PortCommand::Screenshot:
      device_->Carry(command, shown_);
      break;
    case PortCommand::ToGame:
      break;
  }
}

// P, Pause, a controller's pause button or the page's: everything pauses
// but the title menu; pressed again, play goes on (also after a pause that
// another window's coming to the front began).
void PortSession::TogglePause() {
  if (byKey_ || byFocus_)
    byKey_ = byFocus_ = false;
  else if (mode_.MayPause())
    byKey_ = true;
  PauseMaybeChanged();
}

// The volume keys change the volumes the player keeps; M silences both
// until it is pressed again. The bar shows what changed, for a while.
void PortSession::VolumeKey(PortCommand command) {
  bar_ = ChangeVolume(volumes_, command);
  device_->VolumesChanged(volumes_);
  barUntil_ = device_->NowNs() + VolumeBarMs * Millisecond;
  ShowSigns();
}

void PortSession::PauseMaybeChanged() {
  if (Paused() == signPaused_) return;
  signPaused_ = Paused();
  ShowSigns();
}

PortSigns PortSession::Signs() {
  PortSigns signs;
  signs.Pause = Paused();
  signs.Bar = barUntil_ != 0 && device_->NowNs() < barUntil_;
  signs.Volume = bar_;
  signs.BarUntil = barUntil_;
  return signs;
}

void PortSession::ShowSigns() { device_->ShowSigns(shown_, Signs()); }

// The volume bar goes when its time is up, also while the game sleeps or waits.
void PortSession::HideBarWhenDue() {
  if (barUntil_ == 0 || device_->NowNs() < barUntil_) return;
  barUntil_ = 0;
  ShowSigns();
}

void PortMailbox::Give(PortCommand command) {
  if (session_)
    session_->Take({.What = PortEvent::PortKeyGiven, .Command = command});
  else
    waiting_.push_back(command);
}

void PortMailbox::Attach(PortSession* session) {
  session_ = session;
  if (session_)
    for (PortCommand command : std::exchange(waiting_, {})) Give(command);
}
