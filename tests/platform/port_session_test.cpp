// The port's rules, which the desktop and the page share, on a fake clock:
// what pauses and what does not, the taps a pause drops, the waits a pause
// lengthens, the volume bar's time, a port key given before the game has
// made its backend, and the close that ends the game from its next wait.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_device.h"
#include "platform/port_session.h"

namespace {

constexpr std::int64_t Ms = Millisecond;
constexpr int LeftKey = 0x25, EscKey = 0x1B;
const KeyBinding Map[] = {{KeyLeft, "KeyLeft", {LeftKey, 0, 0}}, {KeyEscape, "KeyEscape", {EscKey, 0, 0}}};

PortEvent Command(PortCommand command) { return {.What = PortEvent::PortKeyGiven, .Command = command}; }
PortEvent Key(int key) { return {.What = PortEvent::KeyDown, .Key = key}; }
PortEvent Hidden(bool hidden) { return {.What = PortEvent::PageHidden, .Hidden = hidden}; }
const PortEvent P = Command(PortCommand::Pause);
const PortEvent FocusLost{.What = PortEvent::FocusLost};
const PortEvent FocusGained{.What = PortEvent::FocusGained};

InputStates Only(InputState state) { return InputStates().set(state); }

// A session on the fake clock; the game timer ticks every 30 ms, so a wait
// for a tick looks at the events twice on the way (every 10 ms).
struct Port {
  explicit Port(Volumes volumes = {}) {
    auto fake = std::make_unique<HeadlessDevice>();
    device = fake.get();
    PortPace pace;
    pace.TickMs = 30;
    session = std::make_unique<PortSession>(std::move(fake), pace, volumes);
  }
  HeadlessDevice* device;
  std::unique_ptr<PortSession> session;
};

// Where the game is when the player acts: each as the game's own calls put it there.
enum class Where { TitleMenu, Play, Sequence };
const char* const WhereNames[] = {"the title menu", "play", "a sequence"};

void GoTo(PortSession& session, Where where) {
  switch (where) {
    case Where::TitleMenu:
      session.WaitForInput();
      break;
    case Where::Play:
      session.WaitForNextTick();
      break;
    case Where::Sequence:
      session.WaitForNextTick();
      session.Sleep(5);  // inside a tick
      break;
  }
}

TEST(PortSession, PausesInPlayAndSequencesButNeverInTheTitleMenu) {
  struct Case {
    Where Place;
    const char* Why;
    PortEvent Event;
    bool Paused;
  } cases[] = {
      {Where::TitleMenu, "P", P, false},
      {Where::TitleMenu, "another window to the front", FocusLost, false},
      {Where::TitleMenu, "the page hidden", Hidden(true), false},
      {Where::Play, "P", P, true},
      {Where::Play, "another window to the front", FocusLost, true},
      {Where::Play, "the page hidden", Hidden(true), true},
      {Where::Sequence, "P", P, true},
      {Where::Sequence, "another window to the front", FocusLost, false},  // only between ticks
      {Where::Sequence, "the page hidden", Hidden(true), true},
  };
  for (const Case& c : cases) {
    Port port;
    GoTo(*port.session, c.Place);
    port.device->At(port.device->Now, c.Event);
    port.session->PollInput(Map);  // the game looks at the keys: the event is taken
    const std::string what = std::string(c.Why) + " in " + WhereNames[static_cast<int>(c.Place)];
    EXPECT_EQ(port.session->Paused(), c.Paused) << what;
    // The sign says so at once, whatever the game does next.
    const bool signShown = !port.device->Shows.empty() && port.device->Shows.back().Signs.Pause;
    EXPECT_EQ(signShown, c.Paused) << what;
  }
}

TEST(PortSession, WhatEndsAPauseAndWhatDoesNot) {
  struct Case {
    const char* Why;
    std::vector<PortEvent> Events;
    bool Paused;
  } cases[] = {
      {"P again", {P, P}, false},
      {"coming back to the window", {FocusLost, FocusGained}, false},
      {"P after another window came to the front", {FocusLost, P}, false},
      {"coming back to a window paused by P", {P, FocusLost, FocusGained}, true},
      {"the page shown again", {Hidden(true), Hidden(false)}, false},
      {"the page shown again, paused by P in between", {Hidden(true), P, Hidden(false)}, true},
  };
  for (const Case& c : cases) {
    Port port;
    GoTo(*port.session, Where::Play);
    for (const PortEvent& e : c.Events) port.session->Take(e);
    EXPECT_EQ(port.session->Paused(), c.Paused) << c.Why;
  }
  // A page hidden in the title menu pauses the play that follows it.
  Port port;
  GoTo(*port.session, Where::TitleMenu);
  port.session->Take(Hidden(true));
  EXPECT_FALSE(port.session->Paused());
  const std::int64_t hiddenAt = port.device->Now;
  port.device->At(hiddenAt + 5 * Ms, Hidden(false));
  port.session->WaitForNextTick();
  EXPECT_EQ(port.device->Now, hiddenAt + 5 * Ms) << "the first tick did not wait for the page to be shown";
  // And a pause in play does not follow the game back to the menu.
  port.session->Take(P);
  GoTo(*port.session, Where::TitleMenu);
  GoTo(*port.session, Where::Play);
  EXPECT_FALSE(port.session->Paused());
}

// The game sleeps 100 ms, or waits for a tick, while paused from 20 ms for
// half a second: the wait ends as much later. The title menu's sleeps are
// never lengthened.
TEST(PortSession, APauseLengthensTheWaitsByItsLength) {
  struct Case {
    const char* Why;
    Where Place;
    PortEvent Pause, Resume;
    std::int64_t Ends;  // after the wait's start
  } cases[] = {
      {"a sequence's sleep, P", Where::Sequence, P, P, 600 * Ms},
      {"a sequence's sleep, the page hidden", Where::Sequence, Hidden(true), Hidden(false), 600 * Ms},
      {"the title menu's sleep", Where::TitleMenu, P, P, 100 * Ms},
      {"the wait for a tick, P", Where::Play, P, P, 530 * Ms},
      {"the wait for a tick, another window", Where::Play, FocusLost, FocusGained, 530 * Ms},
  };
  for (const Case& c : cases) {
    Port port;
    GoTo(*port.session, c.Place);
    const std::int64_t start = port.device->Now;
    port.device->At(start + 20 * Ms, c.Pause);
    port.device->At(start + 520 * Ms, c.Resume);
    port.device->At(start + 260 * Ms, Command(PortCommand::Mute));  // the player may mute meanwhile
    if (c.Place == Where::Play)
      port.session->WaitForNextTick();
    else
      port.session->Sleep(100);
    EXPECT_EQ(port.device->Now - start, c.Ends) << c.Why;
    EXPECT_FALSE(port.device->SoundPaused) << c.Why;
  }
  // The rhythm starts anew after the pause: the next tick one period after
  // the late one. The first tick and that next one came on time; the one
  // the pause made late is not counted as late.
  Port port;
  GoTo(*port.session, Where::Play);
  port.device->At(20 * Ms, P);
  port.device->At(520 * Ms, P);
  port.session->WaitForNextTick();
  port.session->WaitForNextTick();
  EXPECT_EQ(port.device->Now, 560 * Ms);
  EXPECT_EQ(port.device->Lateness, (std::vector<std::int64_t>{0, 0}));
}

// Keys come as taps: seen once by the next poll. A key pressed in a pause,
// or tapped before it and not yet polled, is not for the game; one tapped
// after it is.
TEST(PortSession, TapsInAndJustBeforeAPauseAreDropped) {
  Port port;
  HeadlessDevice& device = *port.device;
  PortSession& session = *port.session;
  GoTo(session, Where::Play);
  EXPECT_TRUE(session.PollInput(Map).none());
  device.At(12 * Ms, Key(LeftKey));  // a tap just before P
  device.At(13 * Ms, P);
  device.At(100 * Ms, Key(EscKey));  // in the pause
  device.At(110 * Ms, {.What = PortEvent::StatesDown, .States = Only(KeyEscape)});  // a controller's button in it
  device.At(200 * Ms, P);
  session.Sleep(50);  // a sequence inside the tick looks at the events every 10 ms
  ASSERT_EQ(device.Now, 230 * Ms) << "the pause did not rest the sleep";
  session.WaitForNextTick();
  EXPECT_TRUE(session.PollInput(Map).none()) << "a key tapped just before or in the pause reached the game";

  device.At(device.Now + Ms, Key(LeftKey));
  session.WaitForNextTick();
  EXPECT_EQ(session.PollInput(Map), Only(KeyLeft)) << "a tap after the pause was lost";
  EXPECT_TRUE(session.PollInput(Map).none()) << "a tap was seen twice";
  EXPECT_EQ(session.PollsWith(KeyLeft), 1);
  EXPECT_EQ(session.PollsWith(KeyEscape), 0);

  // A key held reads as held; without the keyboard nothing does, and taps made meanwhile are gone.
  device.HeldKeys = {EscKey};
  EXPECT_EQ(session.PollInput(Map), Only(KeyEscape));
  device.At(device.Now, Key(LeftKey));
  device.HasFocus = false;
  EXPECT_TRUE(session.PollInput(Map).none());
  device.HasFocus = true;
  device.HeldKeys.clear();
  EXPECT_TRUE(session.PollInput(Map).none());
}

TEST(PortSession, AKeyPressedBeforeTheFirstPollIsSeenByIt) {
  Port port;
  port.device->At(0, Key(LeftKey));
  port.session->Present(Surface(), false);  // the opening's first picture takes the key
  EXPECT_EQ(port.session->PollInput(Map), Only(KeyLeft));
  EXPECT_TRUE(port.session->PollInput(Map).none());
}

// A volume key changes the volumes, tells the device, and shows the bar
// for VolumeBarMs, on every picture meanwhile, and it goes when its time
// is up even while the game only waits in the title menu.
TEST(PortSession, TheVolumeBarShowsForItsTimeAndGoesWhileTheGameWaits) {
  Port port({80, 100, false});
  HeadlessDevice& device = *port.device;
  device.At(5 * Ms, Command(PortCommand::MusicDown));
  device.At(7 * Ms, Command(PortCommand::Mute));
  const Surface picture;
  bool presented = false;
  while (device.Now < 3000 * Ms) {
    port.session->WaitForInput();
    if (!presented && device.Now >= 1000 * Ms) port.session->Present(picture, false);
    presented = device.Now >= 1000 * Ms;
  }
  ASSERT_EQ(device.VolumesTold.size(), 2u);
  EXPECT_EQ(device.VolumesTold[0].Music, 70);
  EXPECT_TRUE(device.VolumesTold[1].Muted);
  EXPECT_EQ(port.session->CurrentVolumes().Music, 70);

  const std::int64_t gone = 7 * Ms + VolumeBarMs * Ms;
  int withBar = 0, picturesWithBar = 0, hidden = 0;
  for (const HeadlessDevice::Shown& s : device.Shows) {
    if (s.Signs.Bar) {
      EXPECT_LT(s.At, gone);
      EXPECT_EQ(std::string(s.Signs.Volume.Label), s.At < 7 * Ms ? "Music" : "Muted");
      ++withBar;
      picturesWithBar += s.Picture;
    } else {
      EXPECT_GE(s.At, gone) << "the bar went early";
      EXPECT_LT(s.At, gone + 10 * Ms) << "the bar stayed past its time";
      ++hidden;
    }
  }
  EXPECT_EQ(withBar, 3);  // the two keys and the picture between
  EXPECT_EQ(picturesWithBar, 1);
  EXPECT_EQ(hidden, 1);
}

// Mute pressed with the key that starts the page comes before the game has
// made its backend: it waits, and is carried out once the session is made.
TEST(PortSession, APortKeyGivenBeforeTheSessionIsCarriedOutOnceItIsMade) {
  PortMailbox mailbox;
  mailbox.Give(PortCommand::Mute);
  mailbox.Give(PortCommand::FullScreen);
  Port port;
  EXPECT_TRUE(port.device->VolumesTold.empty());
  mailbox.Attach(port.session.get());
  ASSERT_EQ(port.device->VolumesTold.size(), 1u);
  EXPECT_TRUE(port.device->VolumesTold[0].Muted);
  EXPECT_EQ(port.device->Carried, std::vector<PortCommand>{PortCommand::FullScreen});
  // Once it is made, a command is carried out at once, and only once.
  mailbox.Give(PortCommand::Mute);
  EXPECT_FALSE(port.session->CurrentVolumes().Muted);
  mailbox.Attach(nullptr);
  Port next;
  mailbox.Attach(next.session.get());
  EXPECT_TRUE(next.device->VolumesTold.empty()) << "a command was carried out twice";
}

// Closing the window, or a device that cannot go on, ends the game from its
// next wait or poll — never from the middle of taking an event.
TEST(PortSession, ACloseOrAFailureEndsTheGameFromItsNextWait) {
  Port port;
  EXPECT_NO_THROW(port.session->Take({.What = PortEvent::Close}));
  EXPECT_THROW(port.session->PollInput(Map), ProgramClosing);

  Port sleeping;
  sleeping.device->At(30 * Ms, Command(PortCommand::Close));
  EXPECT_THROW(sleeping.session->Sleep(1000), ProgramClosing);
  EXPECT_EQ(sleeping.device->Now, 30 * Ms) << "the close was not seen at the next look";

  Port failing;
  failing.device->At(0, {.What = PortEvent::Failed, .Failure = std::make_exception_ptr(std::out_of_range("no SoundFont"))});
  EXPECT_THROW(failing.session->Present(Surface(), false), std::out_of_range);
}

}  // namespace
