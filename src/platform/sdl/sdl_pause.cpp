// The pause and the port's signs. The pause key (or another window taken
// to the front during play) pauses everything; the game sees nothing of it.
// The pause sign and the volume bar are drawn over a copy of the game's
// picture, never into it.
#include "platform/overlay.h"
#include "platform/sdl/sdl_port.h"

// P, Pause or the pad's pause button: everything pauses but the title menu,
// which waits for a key anyway; pressed again, play goes on.
void SdlBackend::TogglePause() {
  if (paused_ != Pause::None)
    paused_ = Pause::None;
  else if (mode_.MayPause())
    paused_ = Pause::ByKey;
}

// Shows the game's picture as it stands, with the port's signs over a copy of it.
void SdlBackend::Show() {
  if (!shown_) return;
  const bool bar = barUntil_ != 0 && NowNs() < barUntil_;
  if (paused_ == Pause::None && !bar) {
    PresentPicture(*video_, *shown_, vsync_);
    return;
  }
  overlaid_ = *shown_;
  if (paused_ != Pause::None) DrawPauseSign(overlaid_);
  if (bar) DrawVolumeBar(overlaid_, barLabel_, barPercent_);
  PresentPicture(*video_, overlaid_, vsync_);
}

// The volume bar goes when its time is up, also while the game sleeps or waits.
void SdlBackend::HideBarWhenDue() {
  if (barUntil_ == 0 || NowNs() < barUntil_) return;
  barUntil_ = 0;
  Show();
}

// No tick, no poll, no sound until the pause ends; the window stays
// alive and can still be closed. Returns how long the pause lasted.
std::int64_t SdlBackend::RestWhilePaused() {
  const std::int64_t start = NowNs();
  PauseWaves(*sound_, true);
  PauseMidi(*music_, true);
  Show();
  while (paused_ != Pause::None) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(PumpSlice / Millisecond))) Handle(event);
    Pump();
    HideBarWhenDue();
  }
  PauseWaves(*sound_, false);
  PauseMidi(*music_, false);
  taps_.Clear();  // keys tapped in the pause were not meant for the game
  Show();
  return NowNs() - start;
}
