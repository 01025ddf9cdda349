// What the game does, as a backend sees it from the calls it gets, which the
// desktop and the page keep alike: it waits for a key in the title menu,
// waits for the next tick in play, and sleeps through a sequence (the
// opening, the story). The port's pause holds everything but the title
// menu, which waits for a key anyway.
#pragma once

class GameMode {
 public:
  // The title menu rests until a key may have come.
  void WaitsForInput() { mode_ = Mode::TitleMenu; }
  // A sleep: a sequence, unless the title menu sleeps (its sleeps are still the menu).
  void Sleeps() {
    if (mode_ == Mode::Play) mode_ = Mode::Sequence;
  }
  // Waiting for the next tick: a level is played.
  void WaitsForTick() { mode_ = Mode::Play; }

  bool InPlay() const { return mode_ == Mode::Play; }
  bool MayPause() const { return mode_ != Mode::TitleMenu; }

 private:
  enum class Mode {
    Sequence,   // a sequence that sleeps as it goes, inside a tick or before the first
    Play,       // between two ticks
    TitleMenu,  // the title menu waits for a key
  };
  Mode mode_ = Mode::Sequence;
};
