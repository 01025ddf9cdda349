// A headless game for the play tests: its backend keeps one log of presents,
// sleeps, sounds and music in the order they happen, and can show a test
// every presented frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/font.h"
#include "platform/headless/headless_backend.h"

struct PlayLogBackend : HeadlessBackend {
  std::vector<std::string> Events;  // "present", "sleep 400", "wave 3", "music end.mid", "stop music"
  std::function<void(const Surface&)> OnPresent;

  void Present(const Surface& surface, bool waitForVBlank) override {
    HeadlessBackend::Present(surface, waitForVBlank);
    Events.push_back("present");
    if (OnPresent) OnPresent(surface);
  }
  void Sleep(int ms) override {
    HeadlessBackend::Sleep(ms);
    Events.push_back("sleep " + std::to_string(ms));
  }
  void PlayWave(int wave) override {
    HeadlessBackend::PlayWave(wave);
    Events.push_back(Sounds.back());
  }
  void PlayMusic(const std::string& file) override {
    HeadlessBackend::PlayMusic(file);
    Events.push_back(Sounds.back());
  }
  void StopMusic() override {
    HeadlessBackend::StopMusic();
    Events.push_back(Sounds.back());
  }
};

struct PlayGame {
  PlayLogBackend Backend;
  std::unique_ptr<Game> G = std::make_unique<Game>(Backend);

  Game& g() { return *G; }
  Pixel At(int x, int y) const { return G->DXDraw1.Surface.At(x, y); }
  int Cell(int row, int col) const { return G->Maze.Read(row, col, G->Level); }
  void SetCell(int row, int col, int code) { G->Maze.Write(row, col, G->Level, code); }
  int CountSound(const std::string& line) const {
    int n = 0;
    for (const auto& s : Backend.Sounds) n += s == line;
    return n;
  }
  // Every cell of the current level's rows 1..20, columns 1..32 set to one code.
  void FillLevel(int code) {
    for (int r = 1; r <= 20; ++r)
      for (int k = 1; k <= 32; ++k) SetCell(r, k, code);
  }
};

// The first seed for which a freshly seeded generator's Random(12) gives r.
inline std::uint64_t SeedGiving(int r) {
  for (std::uint64_t seed = 0;; ++seed) {
    RandomGenerator gen;
    gen.Seed(seed);
    if (gen.Random(12) == r) return seed;
  }
}

// Compares the pixels of the box x1 <= x < x2, y1 <= y < y2 and names the first difference.
inline ::testing::AssertionResult SameArea(const Surface& actual, const Surface& expected, int x1, int y1, int x2,
                                           int y2) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (actual.At(x, y) != expected.At(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual.At(x, y)
                                             << ", expected " << expected.At(x, y);
  return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult SameSurface(const Surface& actual, const Surface& expected) {
  return SameArea(actual, expected, 0, 0, Surface::Width, Surface::Height);
}

// How many times an event occurs in a log.
inline int Count(const std::vector<std::string>& events, const std::string& e) {
  int n = 0;
  for (const auto& s : events) n += s == e;
  return n;
}
