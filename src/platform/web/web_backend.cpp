// The web backend: the page as a device under the port's session. The
// browser runs one thread: the game's waits give it back to the page
// through Asyncify (the page's waitUntil and rest), and the page's key and
// visibility events land in between. What the port decides — the pause,
// the volumes, which keys are the port's — the session decides; the page
// (web/zorblix.js, reached through Module.zorblix) draws to the canvas,
// plays the sounds and the music, and shows what it is told.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/port.h"
#include "platform/port_session.h"
#include "platform/web/web_backend.h"

// clang-format off
EM_JS(void, zx_watch_keys, (const char* codes), { Module.zorblix.watchKeys(UTF8ToString(codes).split(' ')); });
EM_JS(int, zx_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, zx_show_pause, (int on), { Module.zorblix.showPause(on !== 0); });
EM_JS(void, zx_show_volumes, (int music, int effects, int muted), { Module.zorblix.volumes(music, effects, muted !== 0); });
EM_JS(void, zx_show_bar, (const char* label, int percent), { Module.zorblix.showBar(UTF8ToString(label), percent); });
EM_JS(void, zx_toggle_full_screen, (), { Module.zorblix.toggleFullScreen(); });
EM_JS(void, zx_present, (), { Module.zorblix.present(); });
EM_ASYNC_JS(void, zx_wait_for_frame, (), { await Module.zorblix.nextFrame(); });
EM_ASYNC_JS(void, zx_wait_until, (double due), { await Module.zorblix.waitUntil(due); });
EM_ASYNC_JS(void, zx_rest, (double ms), { await Module.zorblix.rest(ms); });
EM_JS(void, zx_play_wave, (int wave), { Module.zorblix.playWave(wave); });
EM_JS(void, zx_play_music, (const char* file), { Module.zorblix.playMusic(UTF8ToString(file)); });
EM_JS(void, zx_stop_music, (), { Module.zorblix.stopMusic(); });
EM_JS(void, zx_show_cursor, (int show), { Module.zorblix.showCursor(show !== 0); });
EM_JS(void, zx_show_error, (const char* message), { Module.zorblix.showError(UTF8ToString(message)); });
// The page's tables, an entry at a time, each as it is in the program's own
// (see GivePageTables).
EM_JS(void, zx_table_port_key, (int index, const char* code, const char* modifier, const char* command), {
  Module.zorblix.portKey({ index: index, code: UTF8ToString(code), modifier: UTF8ToString(modifier), command: UTF8ToString(command) });
});
EM_JS(void, zx_table_port_command, (const char* name, int command), { Module.zorblix.portCommand(UTF8ToString(name), command); });
EM_JS(void, zx_table_input_state, (const char* name, int state), { Module.zorblix.inputState(UTF8ToString(name), state); });
EM_JS(void, zx_table_state_key, (const char* name, const char* code), { Module.zorblix.stateKey(UTF8ToString(name), UTF8ToString(code)); });
EM_JS(void, zx_table_pad_button, (int button, int state), { Module.zorblix.padButton(button, state); });
EM_JS(void, zx_table_level, (const char* group, const char* name, double value), {
  Module.zorblix.level(UTF8ToString(group), UTF8ToString(name), value);
});
// clang-format on

namespace {

// One key of the page that sets one input state.
struct StateKey {
  InputState State;
  int Code;  // its place in AllKeyCodes
};

class WebDevice;
WebDevice* TheDevice = nullptr;  // the one the page's events go to
PortMailbox Commands;             // the port's commands, which may come before there is a session

// The page under the port's session. Its events come by themselves, while
// the game waits (between two polls, as the desktop's events do), and go
// to the session at once; the page draws the port's signs itself.
class WebDevice final : public PortDevice {
 public:
  WebDevice() { held_.resize(AllKeyCodes().size()); }
  ~WebDevice() override {
    Commands.Attach(nullptr);
    TheDevice = nullptr;
  }

  // The session is made: the page's events go to it. The page passes on
  // the keys pressed since the starting key as soon as it knows their
  // numbers: they come at once.
  void Serve(PortSession& session, const Volumes& volumes) {
    session_ = &session;
    TheDevice = this;
    std::string codes;
    for (std::string_view code : AllKeyCodes()) codes.append(codes.empty() ? "" : " ").append(code);
    zx_watch_keys(codes.c_str());
    zx_show_volumes(volumes.Music, volumes.Effects, volumes.Muted);
    session.Take({.What = PortEvent::PageHidden, .Hidden = zx_page_hidden() != 0});
    Commands.Attach(&session);
  }
  PortSession& Session() { return *session_; }

  // The page's key events, numbered as AllKeyCodes. A key pressed in a
  // pause is not the game's, and is not held after it either.
  void Key(int code, bool down) {
    if (code < 0 || code >= static_cast<int>(held_.size())) return;
    if (down && !session_->Take({.What = PortEvent::KeyDown, .Key = code})) return;
    held_[code] = down;
  }
  // An input state pressed or let go by the page itself (a control on the
  // screen, a game controller), as a key bound to it would be.
  void Press(int state, bool down) {
    if (state < 0 || state >= InputStateCount) return;
    if (down && !session_->Take({.What = PortEvent::StatesDown, .States = InputStates().set(state)})) return;
    pressed_.set(state, down);
  }
  // The page lost the keyboard: nothing held, and taps made so far are not the game's.
  void ReleaseKeys() {
    LetGo();
    session_->Take({.What = PortEvent::LetGo});
  }

  std::int64_t NowNs() override { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }
  void WaitUntil(std::int64_t ns) override { zx_wait_until(static_cast<double>(ns) / 1e6); }
  // A key, a control or a game controller's button ends the rest at once.
  void RestUntil(std::int64_t ns) override { zx_rest(std::max<double>(0, static_cast<double>(ns - NowNs()) / 1e6)); }
  void Pump(std::vector<PortEvent>&) override {}

  InputStates Held(std::span<const KeyBinding> keyMap) override {
    MapKeys(keyMap);
    InputStates held = pressed_;
    for (const StateKey& k : stateKeys_)
      if (held_[k.Code]) held.set(k.State);
    return held;
  }
  InputStates StatesOfKey(int code, std::span<const KeyBinding> keyMap) override {
    MapKeys(keyMap);
    InputStates states;
    for (const StateKey& k : stateKeys_)
      if (k.Code == code) states.set(k.State);
    return states;
  }

  // The game presents every tick, mostly the same picture as before (the
  // menus, the story's pages, a pause in play): then the page is not told,
  // and the browser has no new frame to put on the screen. A new picture is
  // kept here until the page takes it, as RGBA, when it draws (at most once
  // a frame of the screen, see TakePicture).
  void Present(const Surface& surface, const PortSigns& signs, bool waitForVBlank) override {
    if (waitForVBlank) zx_wait_for_frame();
    TellSigns(signs);
    const std::span<const Pixel> pixels(surface.Data(), Surface::Width * Surface::Height);
    if (!newest_.empty() && std::equal(pixels.begin(), pixels.end(), newest_.begin())) {
      ++unchangedPresents_;
      return;
    }
    newest_.assign(pixels.begin(), pixels.end());
    zx_present();
  }
  void ShowSigns(const Surface*, const PortSigns& signs) override { TellSigns(signs); }
  // The page rests its audio itself while the pause sign shows; the keys
  // and controls held are let go.
  void Pause(bool paused) override {
    if (paused) LetGo();
  }
  void VolumesChanged(const Volumes& v) override { zx_show_volumes(v.Music, v.Effects, v.Muted); }
  // The browser takes its own pictures.
  void Carry(PortCommand command, const Surface*) override {
    if (command == PortCommand::FullScreen) zx_toggle_full_screen();
  }

  // The newest picture as RGBA for the page to draw, or null when the page
  // shows it already (pictures presented between two of the page's draws
  // may come back to the one it shows).
  const unsigned char* TakePicture() {
    if (newest_.empty() || newest_ == drawn_) return nullptr;
    drawn_ = newest_;
    rgba_.resize(drawn_.size() * 4);
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      rgba_[i * 4 + 0] = static_cast<unsigned char>(drawn_[i] >> 16);
      rgba_[i * 4 + 1] = static_cast<unsigned char>(drawn_[i] >> 8);
      rgba_[i * 4 + 2] = static_cast<unsigned char>(drawn_[i]);
      rgba_[i * 4 + 3] = 255;
    }
    return rgba_.data();
  }
  // How many presents found the picture as it was (the page's tests ask).
  long long UnchangedPresents() const { return unchangedPresents_; }

  void PlayWave(int wave) override { zx_play_wave(wave); }
  void PlayMusic(const std::string& file) override { zx_play_music(file.c_str()); }
  void StopMusic() override { zx_stop_music(); }
  void CloseMusic() override { zx_stop_music(); }
  void ShowCursor(bool show) override { zx_show_cursor(show); }
  std::uint64_t ClockMs() override { return static_cast<std::uint64_t>(emscripten_get_now()); }
  void ShowError(const std::string& message) override {
    std::cerr << message << '\n';
    zx_show_error(message.c_str());
  }

 private:
  void LetGo() {
    std::fill(held_.begin(), held_.end(), false);
    pressed_.reset();
  }

  // The page shows the pause sign and the volume bar itself; the bar goes
  // by the page's own timer, after VolumeBarMs.
  void TellSigns(const PortSigns& signs) {
    if (signs.Pause != pauseTold_) zx_show_pause(signs.Pause);
    pauseTold_ = signs.Pause;
    if (signs.Bar && signs.BarUntil != barTold_) zx_show_bar(signs.Volume.Label, signs.Volume.Percent);
    if (signs.Bar) barTold_ = signs.BarUntil;
  }

  void MapKeys(std::span<const KeyBinding> keyMap) {
    if (keyMap.data() == mappedFor_) return;
    stateKeys_.clear();
    const auto all = AllKeyCodes();
    for (const KeyBinding& binding : keyMap)
      for (int key : binding.Keys)
        for (std::string_view code : CodesOfVirtualKey(key))
          stateKeys_.push_back({binding.State, static_cast<int>(std::find(all.begin(), all.end(), code) - all.begin())});
    mappedFor_ = keyMap.data();
  }

  PortSession* session_ = nullptr;
  std::vector<bool> held_;  // by AllKeyCodes' numbers
  InputStates pressed_;     // by the page itself
  bool pauseTold_ = false;
  std::int64_t barTold_ = 0;
  std::vector<unsigned char> rgba_;
  std::vector<Pixel> newest_;  // the picture the game presented last
  std::vector<Pixel> drawn_;   // the picture the page shows now
  long long unchangedPresents_ = 0;
  std::vector<StateKey> stateKeys_;
  const KeyBinding* mappedFor_ = nullptr;
};

// The port's commands from the page; the browser closes its own tabs.
void GiveCommand(PortCommand command) {
  if (command != PortCommand::Close) Commands.Give(command);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zx_key(int code, int down) {
  if (TheDevice) TheDevice->Key(code, down != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_release_keys() {
  if (TheDevice) TheDevice->ReleaseKeys();
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_press(int state, int down) {
  if (TheDevice) TheDevice->Press(state, down != 0);
}

// One of the port's keys (numbered as PortKeys), which the page passes on
// without acting on it. One given as the program starts (mute pressed with
// the starting key) is carried out once the game has made its backend.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_port_key(int index) {
  if (index >= 0 && index < static_cast<int>(PortKeys().size())) GiveCommand(PortKeys()[index].Command);
}

// A command of the port by its number (see GivePageTables): the
// page's own pause and mute buttons, a controller's pause button.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_port_command(int command) {
  if (command >= 0 && command < PortCommandCount) GiveCommand(static_cast<PortCommand>(command));
}

// How many of the game's polls of the keys have seen the input state: what
// the page's tests look at to know a control reached the game (or did not).
extern "C" EMSCRIPTEN_KEEPALIVE double zx_polls_with(int state) {
  return TheDevice ? static_cast<double>(TheDevice->Session().PollsWith(state)) : 0;
}

// The newest picture as 320 x 200 RGBA, for the page to draw now, or null
// (0) when the page shows it already.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* zx_take_picture() { return TheDevice ? TheDevice->TakePicture() : nullptr; }

// How many presents found the picture unchanged and told the page nothing.
extern "C" EMSCRIPTEN_KEEPALIVE double zx_unchanged_presents() {
  return TheDevice ? static_cast<double>(TheDevice->UnchangedPresents()) : 0;
}

// The page's tab hidden pauses everything but the title menu, and shown again resumes it.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_page_changed_visibility(int hidden) {
  if (TheDevice) TheDevice->Session().Take({.What = PortEvent::PageHidden, .Hidden = hidden != 0});
}

namespace {

// The browser closes its own tabs and takes its own pictures: those keys
// stay the browser's, and the page never passes them on.
constexpr PortCommand BrowsersCommands[] = {PortCommand::Close, PortCommand::Screenshot};
// The modifiers as the page names them, in PortModifier's order.
constexpr const char* PageModifierNames[] = {"", "alt", "ctrl"};

// The levels the page needs, each by its group ("" for none) and name: the
// volume bar's time, the controllers' pause button and dead zone, and the
// sound mix.
struct PageLevel {
  const char* Group;
  const char* Name;
  double Value;
};
constexpr PageLevel PageLevels[] = {
    {"", "volumeBarMs", VolumeBarMs},
    {"pad", "pause", PagePadPauseButton},
    {"pad", "deadZone", PadDeadZone},
    {"mix", "wavesShare", SoundMix::WavesShare},
    {"mix", "synthGain", SoundMix::SynthGain},
    {"mix", "synthVoices", SoundMix::SynthVoices},
    {"mix", "musicLevel", SoundMix::PageMusicLevel},
    {"mix", "makeup", SoundMix::Makeup},
    {"mix", "ceilingDb", SoundMix::CeilingDb},
    {"mix", "attackSeconds", SoundMix::AttackSeconds},
    {"mix", "releaseSeconds", SoundMix::ReleaseSeconds},
};

}  // namespace

void GivePageTables(std::span<const KeyBinding> keyMap) {
  for (std::size_t i = 0; i < PortKeys().size(); ++i) {
    const PortKey& k = PortKeys()[i];
    if (std::find(std::begin(BrowsersCommands), std::end(BrowsersCommands), k.Command) != std::end(BrowsersCommands)) continue;
    zx_table_port_key(static_cast<int>(i), std::string(k.Code).c_str(), PageModifierNames[static_cast<int>(k.Modifier)],
                      PortCommandNames[static_cast<int>(k.Command)]);
  }
  for (int c = 0; c < PortCommandCount; ++c) zx_table_port_command(PortCommandNames[c], c);
  for (const KeyBinding& binding : keyMap) {
    const std::string name(binding.Name);
    zx_table_input_state(name.c_str(), static_cast<int>(binding.State));
    // Each of its keys by the browser's first name of it.
    for (int key : binding.Keys)
      if (const auto codes = CodesOfVirtualKey(key); !codes.empty()) zx_table_state_key(name.c_str(), std::string(codes[0]).c_str());
  }
  for (const PagePadButton& b : PagePadButtons()) zx_table_pad_button(b.Button, static_cast<int>(b.State));
  for (const PageLevel& level : PageLevels) zx_table_level(level.Group, level.Name, level.Value);
}

// The session over the page. The page looks at its own events; a paused
// game looks whether it may go on every 50 ms, and the title menu rests
// as long as the options say.
std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options) {
  PortPace pace;
  pace.TickMs = options.TickMs;
  pace.LookEvery = std::numeric_limits<std::int64_t>::max() / 4;
  pace.MenuRest = static_cast<std::int64_t>(options.MenuRestMs * 1e6);
  pace.PauseRest = 50 * Millisecond;
  const Volumes volumes{options.MusicVolume, options.EffectsVolume, false};
  auto device = std::make_unique<WebDevice>();
  WebDevice& page = *device;
  auto session = std::make_unique<PortSession>(std::move(device), pace, volumes);
  page.Serve(*session, volumes);
  return session;
}
