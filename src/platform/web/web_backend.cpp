// The web backend. The browser runs one thread: the game's waits give it
// back to the page through Asyncify (the page's waitUntil), and the page's
// key and visibility events land in between. What the port decides — the
// pause, the volumes, which keys are the port's — is decided here; the page
// (web/zorblix.js, reached through Module.zorblix) draws to the canvas,
// plays the sounds and the music, and shows what it is told.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/game_mode.h"
#include "platform/port.h"
#include "platform/tap_latch.h"
#include "platform/tick_rhythm.h"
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
// clang-format on

namespace {

constexpr double PauseSliceMs = 50;  // how often a paused game looks whether it may go on

// One key of the page that sets one input state.
struct StateKey {
  InputState State;
  int Code;  // its place in AllKeyCodes
};

// The port's commands as the page names them, in PortCommand's order.
constexpr const char* CommandNames[] = {"toGame", "close", "fullScreen", "pause", "musicDown",
                                        "musicUp", "effectsDown", "effectsUp", "mute", "screenshot"};
constexpr int PortCommandCount = static_cast<int>(std::size(CommandNames));
static_assert(PortCommandCount == static_cast<int>(PortCommand::Screenshot) + 1, "a name for every command");

class WebBackend;
WebBackend* TheBackend = nullptr;  // the one the page's key events go to
std::vector<PortCommand> EarlyCommands;  // given before there was a backend (GiveCommand)

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WebOptions& options)
      : rhythm_(options.TickMs), menuRestMs_(options.MenuRestMs), volumes_{options.MusicVolume, options.EffectsVolume, false}, hidden_(zx_page_hidden() != 0) {
    held_.resize(AllKeyCodes().size());
    // The page passes on the keys pressed since the starting key as soon as
    // it knows their numbers: they come here at once.
    TheBackend = this;
    std::string codes;
    for (std::string_view code : AllKeyCodes()) codes.append(codes.empty() ? "" : " ").append(code);
    zx_watch_keys(codes.c_str());
    zx_show_volumes(volumes_.Music, volumes_.Effects, volumes_.Muted);
    for (PortCommand command : std::exchange(EarlyCommands, {})) Command(command);
  }
  ~WebBackend() override { TheBackend = nullptr; }

  // The page's key events, numbered as AllKeyCodes. They arrive while the
  // game waits, between two polls, as the desktop's events do. A key
  // pressed in a pause is not the game's.
  void Key(int code, bool down) {
    if (code < 0 || code >= static_cast<int>(held_.size()) || (down && Paused())) return;
    held_[code] = down;
    // Before the game's first poll its key map is not known: the key is
    // kept until then, so that one pressed as the game starts is not lost.
    if (down && !mappedFor_)
      taps_.KeyDownUnmapped(code);
    else if (down)
      taps_.KeyDown(StatesOfCode(code));
  }
  // An input state pressed or let go by the page itself (a control on the
  // screen, a game controller), as a key bound to it would be.
  void Press(int state, bool down) {
    if (state < 0 || state >= InputStateCount || (down && Paused())) return;
    pressed_.set(state, down);
    if (down) taps_.KeyDown(InputStates().set(state));
  }
  // Paused or left: nothing held, and taps made meanwhile are not the game's.
  void ReleaseKeys() {
    std::fill(held_.begin(), held_.end(), false);
    pressed_.reset();
    taps_.Clear();
  }

  // What a port key asks, or the page's own button for it (pause, mute).
  void Command(PortCommand command) {
    switch (command) {
      case PortCommand::Pause:
        TogglePause();
        break;
      case PortCommand::FullScreen:
        zx_toggle_full_screen();
        break;
      case PortCommand::MusicDown:
      case PortCommand::MusicUp:
      case PortCommand::EffectsDown:
      case PortCommand::EffectsUp:
      case PortCommand::Mute: {
        const VolumeBar bar = ChangeVolume(volumes_, command);
        zx_show_volumes(volumes_.Music, volumes_.Effects, volumes_.Muted);
        zx_show_bar(bar.Label, bar.Percent);
        break;
      }
      case PortCommand::ToGame:
      case PortCommand::Close:       // the browser closes its own tabs
      case PortCommand::Screenshot:  // and takes its own pictures
        break;
    }
  }
  // The page's tab hidden pauses everything, and shown again resumes it.
  void PageHidden(bool hidden) {
    hidden_ = hidden;
    PauseChanged();
  }

  // The game presents every tick, mostly the same picture as before (the
  // menus, the story's pages, a pause in play): then the page is not told,
  // and the browser has no new frame to put on the screen. A new picture is
  // kept here until the page takes it, as RGBA, when it draws (at most once
  // a frame of the screen, see TakePicture).
  void Present(const Surface& surface, bool waitForVBlank) override {
    if (waitForVBlank) zx_wait_for_frame();
    const std::span<const Pixel> pixels(surface.Data(), Surface::Width * Surface::Height);
    if (!newest_.empty() && std::equal(pixels.begin(), pixels.end(), newest_.begin())) {
      ++unchangedPresents_;
      return;
    }
    newest_.assign(pixels.begin(), pixels.end());
    zx_present();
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

  // A key tapped between two polls is seen once, at the next poll; while
  // the game is paused it does not poll.
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    WhilePaused();
    if (keyMap.data() != mappedFor_) {
      MapKeys(keyMap);
      taps_.Map([&](int code) { return StatesOfCode(code); });
    }
    InputStates held = pressed_;
    for (const StateKey& k : stateKeys_)
      if (held_[k.Code]) held.set(k.State);
    const InputStates seen = taps_.Poll(held);
    for (int s = 0; s < InputStateCount; ++s) pollsWith_[s] += seen[s];
    return seen;
  }

  // How many polls have seen the state so far: what the page's tests ask.
  long long PollsWith(int state) const { return state >= 0 && state < InputStateCount ? pollsWith_[state] : 0; }

  void PlayWave(int wave) override { zx_play_wave(wave); }
  void PlayMusic(const std::string& file) override { zx_play_music(file.c_str()); }
  void StopMusic() override { zx_stop_music(); }
  void CloseMusic() override { zx_stop_music(); }

  // Paused time does not count: the sleep ends as long after its start as
  // asked, plus the pause.
  void Sleep(int ms) override {
    mode_.Sleeps();
    double end = Now() + std::max(ms, 0);
    for (double now = Now(); now < end; now = Now()) {
      if (Paused()) {
        const double start = Now();
        WhilePaused();
        end += Now() - start;
        continue;
      }
      zx_wait_until(end);
    }
  }

  void ShowCursor(bool show) override { zx_show_cursor(show); }

  // The title menu waits for a key: the page gets the time meanwhile, and
  // the rest need not end to the fraction of a millisecond. A key, a control
  // or a game controller's button ends it at once.
  void WaitForInput() override {
    mode_.WaitsForInput();
    zx_rest(menuRestMs_);
  }

  // The rhythm starts anew after a pause.
  void WaitForNextTick() override {
    mode_.WaitsForTick();
    WhilePaused();
    const std::int64_t due = rhythm_.Due(NowNs());
    if (due > NowNs()) zx_wait_until(static_cast<double>(due) / 1e6);
    rhythm_.Ticked();
  }

  std::uint64_t ClockMs() override { return static_cast<std::uint64_t>(Now()); }

  void ShowError(const std::string& message) override {
    std::cerr << message << '\n';
    zx_show_error(message.c_str());
  }

 private:
  static double Now() { return emscripten_get_now(); }
  static std::int64_t NowNs() { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }

  bool Paused() const { return pausedByKey_ || hidden_; }

  // P, Pause, the pad's pause button or the page's: everything pauses but
  // the title menu, which waits for a key anyway; pressed again, play goes on.
  void TogglePause() {
    if (pausedByKey_)
      pausedByKey_ = false;
    else if (mode_.MayPause())
      pausedByKey_ = true;
    PauseChanged();
  }

  void PauseChanged() {
    zx_show_pause(Paused());
    if (Paused()) ReleaseKeys();
  }

  void WhilePaused() {
    if (!Paused()) return;
    while (Paused()) emscripten_sleep(static_cast<unsigned>(PauseSliceMs));
    taps_.Clear();  // keys and controls tapped in the pause were not meant for the game
    rhythm_.Forget();
  }

  InputStates StatesOfCode(int code) const {
    InputStates states;
    for (const StateKey& k : stateKeys_)
      if (k.Code == code) states.set(k.State);
    return states;
  }

  void MapKeys(std::span<const KeyBinding> keyMap) {
    stateKeys_.clear();
    const auto all = AllKeyCodes();
    for (const KeyBinding& binding : keyMap)
      for (int key : binding.Keys)
        for (std::string_view code : CodesOfVirtualKey(key))
          stateKeys_.push_back({binding.State, static_cast<int>(std::find(all.begin(), all.end(), code) - all.begin())});
    mappedFor_ = keyMap.data();
  }

  TickRhythm rhythm_;
  double menuRestMs_;
  GameMode mode_;
  Volumes volumes_;
  bool pausedByKey_ = false;
  bool hidden_;
  std::vector<bool> held_;  // by AllKeyCodes' numbers
  InputStates pressed_;     // by the page itself
  TapLatch taps_;
  std::array<long long, InputStateCount> pollsWith_{};
  std::vector<unsigned char> rgba_;
  std::vector<Pixel> newest_;  // the picture the game presented last
  std::vector<Pixel> drawn_;   // the picture the page shows now
  long long unchangedPresents_ = 0;
  std::vector<StateKey> stateKeys_;
  const KeyBinding* mappedFor_ = nullptr;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zx_key(int code, int down) {
  if (TheBackend) TheBackend->Key(code, down != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_release_keys() {
  if (TheBackend) TheBackend->ReleaseKeys();
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_press(int state, int down) {
  if (TheBackend) TheBackend->Press(state, down != 0);
}

namespace {

// The port's commands given before the game has made its backend (mute
// pressed or tapped as the program starts) wait for it.
void GiveCommand(PortCommand command) {
  if (TheBackend)
    TheBackend->Command(command);
  else
    EarlyCommands.push_back(command);
}

}  // namespace

// One of the port's keys (numbered as PortKeys), which the page passes on
// without acting on it.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_port_key(int index) {
  if (index >= 0 && index < static_cast<int>(PortKeys().size())) GiveCommand(PortKeys()[index].Command);
}

// A command of the port by its number (see "commands" in PageTable): the
// page's own pause and mute buttons, a controller's pause button.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_port_command(int command) {
  if (command >= 0 && command < PortCommandCount) GiveCommand(static_cast<PortCommand>(command));
}

// How many of the game's polls of the keys have seen the input state: what
// the page's tests look at to know a control reached the game (or did not).
extern "C" EMSCRIPTEN_KEEPALIVE double zx_polls_with(int state) {
  return TheBackend ? static_cast<double>(TheBackend->PollsWith(state)) : 0;
}

// The newest picture as 320 x 200 RGBA, for the page to draw now, or null
// (0) when the page shows it already.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* zx_take_picture() { return TheBackend ? TheBackend->TakePicture() : nullptr; }

// How many presents found the picture unchanged and told the page nothing.
extern "C" EMSCRIPTEN_KEEPALIVE double zx_unchanged_presents() {
  return TheBackend ? static_cast<double>(TheBackend->UnchangedPresents()) : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void zx_page_changed_visibility(int hidden) {
  if (TheBackend) TheBackend->PageHidden(hidden != 0);
}

std::string PageTable(std::span<const KeyBinding> keyMap) {
  std::ostringstream json;
  json << "{\"keys\":[";
  const char* const modifiers[] = {"", "alt", "ctrl"};
  bool first = true;
  for (std::size_t i = 0; i < PortKeys().size(); ++i) {
    const PortKey& k = PortKeys()[i];
    if (k.Command == PortCommand::Close || k.Command == PortCommand::Screenshot) continue;
    json << (first ? "" : ",") << "{\"code\":\"" << k.Code << "\",\"modifier\":\""
         << modifiers[static_cast<int>(k.Modifier)] << "\",\"index\":" << i << ",\"command\":\""
         << CommandNames[static_cast<int>(k.Command)] << "\"}";
    first = false;
  }
  json << "],\"commands\":{";
  for (int c = 0; c < PortCommandCount; ++c) json << (c ? "," : "") << '"' << CommandNames[c] << "\":" << c;
  json << "},\"states\":{";
  for (std::size_t i = 0; i < keyMap.size(); ++i)
    json << (i ? "," : "") << '"' << keyMap[i].Name << "\":" << static_cast<int>(keyMap[i].State);
  // Each state's keys, by the browser's first name of each.
  json << "},\"stateKeys\":{";
  for (std::size_t i = 0; i < keyMap.size(); ++i) {
    json << (i ? "," : "") << '"' << keyMap[i].Name << "\":[";
    bool firstKey = true;
    for (int key : keyMap[i].Keys)
      if (const auto codes = CodesOfVirtualKey(key); !codes.empty()) {
        json << (firstKey ? "" : ",") << '"' << codes[0] << '"';
        firstKey = false;
      }
    json << ']';
  }
  json << "},\"pad\":{\"buttons\":[";
  for (std::size_t i = 0; i < PagePadButtons().size(); ++i)
    json << (i ? "," : "") << '[' << PagePadButtons()[i].Button << ',' << static_cast<int>(PagePadButtons()[i].State) << ']';
  json << "],\"pause\":" << PagePadPauseButton << ",\"deadZone\":" << PadDeadZone;
  json << "},\"volumeBarMs\":" << VolumeBarMs << ",\"mix\":{\"wavesShare\":" << SoundMix::WavesShare
       << ",\"synthGain\":" << SoundMix::SynthGain << ",\"synthVoices\":" << SoundMix::SynthVoices << ",\"musicLevel\":" << SoundMix::PageMusicLevel
       << ",\"makeup\":" << SoundMix::Makeup << ",\"ceilingDb\":" << SoundMix::CeilingDb
       << ",\"attackSeconds\":" << SoundMix::AttackSeconds << ",\"releaseSeconds\":" << SoundMix::ReleaseSeconds << "}}";
  return json.str();
}

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options) { return std::make_unique<WebBackend>(options); }
