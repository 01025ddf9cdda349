// The one context of the game: its state and the components of the main
// form, on whichever backend the program runs.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "core/words.h"
#include "platform/backend.h"
#include "platform/components.h"

// The game timer fires every 15.625 ms: the 1 ms interval the game asked for,
// rounded up to the desktop clock's granularity of its day, so play runs at
// 64 ticks a second as its players knew it.
constexpr double TickMs = 15.625;

struct Game : GameState {
  // The language is the port's choice, made once: it picks the words and the
  // pictures with words, and nothing of play.
  explicit Game(Backend& backend, std::string_view language = GameLanguage);

  Backend& Platform;
  DXDraw DXDraw1;
  const DXImageList& DXImageList1;
  DXInput DXInput1;
  DXWaveList DXWaveList1;
  const DXImageList& DXImageList2;
  MediaPlayer MediaPlayer1;
  const DXImageList& DXImageList3;
  struct Application Application;
  RandomGenerator Generator;
  // With --seed the first tick seeds the generator with this instead of the clock.
  bool SeedFixed = false;
  std::uint64_t FixedSeed = 0;

  const Words& Language;

  // The words that stand at key (assets/languages/*.po), in the game's language.
  std::string_view Text(std::string_view key) const { return Language.Text(key); }
  int Random(int n) { return Generator.Random(n); }
  void Sleep(int ms) { Platform.Sleep(ms); }
  void ShowCursor(bool show) { Platform.ShowCursor(show); }
};
