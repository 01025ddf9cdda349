// Helpers for the ghost tests: corridors, placing a ghost, the random draws
// a step should make, and checking what was drawn against the pictures
// themselves, so that the checks hold with any art.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/directions.h"
#include "ghosts/ghosts.h"
#include "platform/bmp.h"
#include "support/game_fixture.h"


// A colour no picture uses: whatever still shows it was left alone.
constexpr Pixel Untouched = Rgb(1, 2, 3);

// Drawn number of a RandomTurn -> direction: 0 down, 1 up, 2 right, 3 left.
constexpr int PickedDir[] = {Down, Up, Right, Left};

inline void Place(Game& g, GhostId id, int x, int y, int dir, int wanted = 0) {
  GhostRef gh = GhostOf(g, id);
  gh.X = x;
  gh.Y = y;
  gh.Dir = dir;
  if (gh.WantedDir) *gh.WantedDir = wanted;
  gh.MayMove = 1;
}

inline void RunStep(Game& g, GhostId id) {
  switch (id) {
    case GhostId::Blinky: BlinkyStep(g); break;
    case GhostId::Inky: InkyStep(g); break;
    case GhostId::Pinky: PinkyStep(g); break;
    case GhostId::Clyde: ClydeStep(g); break;
  }
}

// The surface as it should be after these pictures of DXImageList1, each at
// a ghost position (drawn at x - 10, y - 10), on an untouched surface.
struct Drawing {
  int Image, X, Y;
};
inline Surface Expected(const Game& g, std::initializer_list<Drawing> drawings) {
  Surface s;
  s.Fill(Untouched);
  for (const Drawing& d : drawings) s.Blit(g.DXImageList1.Items[d.Image], d.X - 10, d.Y - 10);
  return s;
}

inline ::testing::AssertionResult SameSurface(const Surface& actual, const Surface& expected) {
  for (int y = 0; y < Surface::Height; ++y)
    for (int x = 0; x < Surface::Width; ++x)
      if (actual.At(x, y) != expected.At(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                             << actual.At(x, y) << ", expected " << expected.At(x, y);
  return ::testing::AssertionSuccess();
}

// Were these two pictures drawn on an untouched surface told apart? With the
// art still blank they are not, and a test that needs it says so.
inline bool PicturesDiffer(const Game& g, int a, int b) {
  return !SameSurface(Expected(g, {{a, 20, 20}}), Expected(g, {{b, 20, 20}}));
}

// A frame the headless backend saved.
inline Surface ReadFrame(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const Picture pic = DecodeBmp(bytes);
  Surface s;
  for (int y = 0; y < pic.Height; ++y)
    for (int x = 0; x < pic.Width; ++x) s.Set(x, y, pic.At(x, y));
  return s;
}

// A fresh folder for saved frames.
inline std::string FrameFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("zorblix-ghosts-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Does the 11 x 11 box of a ghost at (x, y) look the same on both surfaces?
inline ::testing::AssertionResult SameGhostBox(const Surface& actual, const Surface& expected, int x, int y) {
  for (int py = y - 10; py <= y; ++py)
    for (int px = x - 10; px <= x; ++px)
      if (actual.At(px, py) != expected.At(px, py))
        return ::testing::AssertionFailure() << "pixel (" << px << ", " << py << ") is " << std::hex
                                             << actual.At(px, py) << ", expected " << expected.At(px, py);
  return ::testing::AssertionSuccess();
}

// One row of walls, one corridor row from column `from` to `to`, and one row
// of walls below: a straight corridor with its ends closed.
inline void LayCorridor(TestGame& t, int row, int from, int to) {
  std::string walls(34, '#'), corridor(34, '#');
  for (int k = from; k <= to; ++k) corridor[k - 1] = ' ';
  t.LayMap({walls, corridor, walls}, row - 1);
}
