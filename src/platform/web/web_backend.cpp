// The web backend. The browser runs one thread: the game's waits give it
// back to the page through Asyncify (the page's waitUntil), and the page's key
// and visibility events land in between. Everything of the page itself —
// drawing to the canvas, the sounds, the music, the pause and volume keys —
// lives in web/zorblix.js, reached through Module.zorblix.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/tap_latch.h"
#include "platform/tick_rhythm.h"
#include "platform/web/web_backend.h"

// clang-format off
EM_JS(void, zx_watch_keys, (const char* codes), { Module.zorblix.watchKeys(UTF8ToString(codes).split(' ')); });
EM_JS(int, zx_paused, (), { return Module.zorblix.paused() ? 1 : 0; });
EM_JS(void, zx_present, (const unsigned char* rgba, int w, int h), {
  Module.zorblix.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
});
EM_ASYNC_JS(void, zx_wait_for_frame, (), { await Module.zorblix.nextFrame(); });
EM_ASYNC_JS(void, zx_wait_until, (double due), { await Module.zorblix.waitUntil(due); });
EM_JS(void, zx_play_wave, (int wave), { Module.zorblix.playWave(wave); });
EM_JS(void, zx_play_music, (const char* file), { Module.zorblix.playMusic(UTF8ToString(file)); });
EM_JS(void, zx_stop_music, (), { Module.zorblix.stopMusic(); });
EM_JS(void, zx_show_cursor, (int show), { Module.zorblix.showCursor(show !== 0); });
EM_JS(void, zx_show_error, (const char* message), { Module.zorblix.showError(UTF8ToString(message)); });
// clang-format on

namespace {

constexpr double PauseSliceMs = 50;  // how often a paused game looks whether it may go on
constexpr double MenuRestMs = 10;    // the title menu's rest between two looks at the keys

// One key of the page that sets one input state.
struct StateKey {
  InputState State;
  int Code;  // its place in AllKeyCodes
};

class WebBackend;
WebBackend* TheBackend = nullptr;  // the one the page's key events go to

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WebOptions& options) : rhythm_(options.TickMs) {
    std::string codes;
    for (std::string_view code : AllKeyCodes()) codes.append(codes.empty() ? "" : " ").append(code);
    zx_watch_keys(codes.c_str());
    held_.resize(AllKeyCodes().size());
    TheBackend = this;
  }
  ~WebBackend() override { TheBackend = nullptr; }

  // The page's key events, numbered as AllKeyCodes. They arrive while the
  // game waits, between two polls, as the desktop's events do.
  void Key(int code, bool down) {
    if (code < 0 || code >= static_cast<int>(held_.size())) return;
    held_[code] = down;
    if (down) taps_.KeyDown(StatesOfCode(code));
  }
  // Paused or left: nothing held, and taps made meanwhile are not the game's.
  void ReleaseKeys() {
    std::fill(held_.begin(), held_.end(), false);
    taps_.Clear();
  }

  // The picture goes to the page as RGBA; the page enlarges it.
  void Present(const Surface& surface, bool waitForVBlank) override {
    if (waitForVBlank) zx_wait_for_frame();
    const Pixel* pixels = surface.Data();
    rgba_.resize(Surface::Width * Surface::Height * 4);
    for (std::size_t i = 0, n = Surface::Width * Surface::Height; i < n; ++i) {
      rgba_[i * 4 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
      rgba_[i * 4 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
      rgba_[i * 4 + 2] = static_cast<unsigned char>(pixels[i]);
      rgba_[i * 4 + 3] = 255;
    }
    zx_present(rgba_.data(), Surface::Width, Surface::Height);
  }

  // A key tapped between two polls is seen once, at the next poll; while
  // the game is paused it does not poll.
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    WhilePaused();
    if (keyMap.data() != mappedFor_) MapKeys(keyMap);
    InputStates held;
    for (const StateKey& k : stateKeys_)
      if (held_[k.Code]) held.set(k.State);
    return taps_.Poll(held);
  }

  void PlayWave(int wave) override { zx_play_wave(wave); }
  void PlayMusic(const std::string& file) override { zx_play_music(file.c_str()); }
  void StopMusic() override { zx_stop_music(); }
  void CloseMusic() override { zx_stop_music(); }

  // Paused time does not count: the sleep ends as long after its start as
  // asked, plus the pause.
  void Sleep(int ms) override {
    double end = Now() + std::max(ms, 0);
    for (double now = Now(); now < end; now = Now()) {
      if (zx_paused()) {
        const double start = Now();
        WhilePaused();
        end += Now() - start;
        continue;
      }
      zx_wait_until(end);
    }
  }

  void ShowCursor(bool show) override { zx_show_cursor(show); }

  // The title menu waits for a key: the page gets the time meanwhile.
  void WaitForInput() override { zx_wait_until(Now() + MenuRestMs); }

  // The rhythm starts anew after a pause.
  void WaitForNextTick() override {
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

  void WhilePaused() {
    if (!zx_paused()) return;
    while (zx_paused()) emscripten_sleep(static_cast<unsigned>(PauseSliceMs));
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
  std::vector<bool> held_;  // by AllKeyCodes' numbers
  TapLatch taps_;
  std::vector<unsigned char> rgba_;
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

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options) { return std::make_unique<WebBackend>(options); }
