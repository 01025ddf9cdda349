// The SDL2 backend's time: the sleeps, the title menu's rest and the game
// timer, on the monotonic clock. Every wait pumps the events at least every
// 10 ms, and a pause on the way rests in sdl_pause.cpp.
#include <algorithm>
#include <ctime>

#include "platform/sdl/sdl_port.h"

namespace {

// Sleeps to an absolute time of the monotonic clock; a signal ends it early.
void SleepUntil(std::int64_t ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

}  // namespace

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A loop waiting for a key (the title menu) rests here until an event
// comes, or one slice has passed.
void SdlBackend::WaitForInput() {
  mode_.WaitsForInput();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(PumpSlice / Millisecond))) Handle(event);
  Pump();
  HideBarWhenDue();
}

// Sleeps in slices, with a look at the events between them. The input
// states stay as the last poll left them.
void SdlBackend::Sleep(int ms) {
  mode_.Sleeps();
  const std::int64_t end = NowNs() + std::max(ms, 0) * Millisecond;
  Pump();
  WaitUntil(end);
}

// Between two ticks the game is in play (a sequence runs inside a tick),
// and only there it can be paused: the pause rests here, so no tick runs
// and no key is polled meanwhile, and the rhythm starts anew after it.
// The game sees nothing of a pause, and a demo recorded with pauses is
// the same demo as one without.
void SdlBackend::WaitForNextTick() {
  // The pointer is hidden while a level is played, in the window too.
  if (!mode_.InPlay()) ShowPointer(*video_, false);
  mode_.WaitsForTick();
  const std::int64_t due = rhythm_.Due(NowNs());
  Pump();
  if (WaitUntil(due) > 0) rhythm_.StartAnew(NowNs());
  if (stats_ && !rhythm_.StartedAnew()) stats_->Lateness.push_back((NowNs() - due) / 1000);
  rhythm_.Ticked();
}

std::uint64_t SdlBackend::ClockMs() { return SDL_GetTicks64(); }

// Every operation pumps first, so the slice that ends at the deadline
// does not: the game goes on at once. A pause on the way moves the
// deadline by its length (a sleep of the story lasts as long as it
// should); returns that length.
std::int64_t SdlBackend::WaitUntil(std::int64_t end) {
  std::int64_t paused = 0;
  for (std::int64_t now = NowNs(); now < end + paused; now = NowNs()) {
    if (paused_ != Pause::None) {
      paused += RestWhilePaused();
      continue;
    }
    const std::int64_t until = std::min(end + paused, now + PumpSlice);
    SleepUntil(until);
    if (until < end + paused) {
      Pump();
      HideBarWhenDue();
    }
  }
  if (paused_ != Pause::None) paused += RestWhilePaused();  // asked for just before the deadline
  return paused;
}
