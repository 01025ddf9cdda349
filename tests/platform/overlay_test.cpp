// The port's signs over the picture.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "formats/png.h"
#include "platform/overlay.h"

namespace {

namespace fs = std::filesystem;

// The pause sign hides nothing the player looks at in play: over every
// level's golden frame (the maze, the hero and the ghosts, a score of five
// digits and up to nine spare lives) it covers black alone.
TEST(Overlay, PauseSignCoversOnlyBlackInPlay) {
  int frames = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ZORBLIX_SOURCE_DIR) / "tests" / "golden" / "frames")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("level-", 0) != 0 || !std::isdigit(static_cast<unsigned char>(name[6]))) continue;  // play
    Image frame;
    std::string error;
    ASSERT_TRUE(ReadPng(entry.path().string(), frame, error)) << error;
    ASSERT_EQ(frame.Width, Surface::Width);
    ASSERT_EQ(frame.Height, Surface::Height);
    Surface copy;
    for (int y = 0; y < Surface::Height; ++y)
      for (int x = 0; x < Surface::Width; ++x) copy.Set(x, y, frame.Pixels[std::size_t(y) * Surface::Width + x]);
    const Surface before = copy;
    DrawPauseSign(copy);
    int drawn = 0;
    for (int y = 0; y < Surface::Height; ++y)
      for (int x = 0; x < Surface::Width; ++x) {
        if (copy.At(x, y) == before.At(x, y)) continue;
        ++drawn;
        ASSERT_EQ(before.At(x, y), clBlack) << name << ": the sign hides the game's pixel at " << x << "," << y;
      }
    EXPECT_GT(drawn, 100) << name << ": a sign to see";
    ++frames;
  }
  EXPECT_GE(frames, 16);
}

}  // namespace
