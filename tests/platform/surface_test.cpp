#include <cstdint>
#include <vector>

#include "game_fixture.h"
#include "core/maze_store.h"
#include "platform/bmp.h"
#include "platform/components.h"

namespace {

// A 3 x 2 picture: a white key pixel at (1, 0), the rest coloured.
Picture Small(bool transparent) {
  Picture p;
  p.Width = 3;
  p.Height = 2;
  p.Pixels = {clRed, clWhite, clBlue, clYellow, clGray, clTeal};
  p.Transparent = transparent;
  p.TransparentColor = clWhite;
  return p;
}

TEST(Surface, TransparentAndOpaqueBlits) {
  Surface s;
  s.Fill(clFuchsia);
  s.Blit(Small(true), 10, 10);
  EXPECT_EQ(s.At(10, 10), clRed);
  EXPECT_EQ(s.At(11, 10), clFuchsia);  // the key leaves the surface alone
  EXPECT_EQ(s.At(12, 11), clTeal);
  s.Blit(Small(false), 20, 10);
  EXPECT_EQ(s.At(21, 10), clWhite);  // opaque: every pixel copied
}

TEST(Surface, ClippedAtEveryEdge) {
  // (x, y) of the picture's corner, the surface pixel that must hold its
  // bottom-right pixel (teal), or none when the picture lies wholly outside.
  struct Case {
    int X, Y;
    bool Visible;
  };
  const std::vector<Case> cases = {
      {-2, 5, true}, {318, 5, false}, {5, -1, true}, {5, 198, true},
      {-3, 5, false}, {320, 5, false}, {5, -2, false}, {5, 200, false},
  };
  for (const Case& c : cases) {
    Surface s;
    s.Blit(Small(false), c.X, c.Y);
    int drawn = 0;
    for (int y = 0; y < Surface::Height; ++y)
      for (int x = 0; x < Surface::Width; ++x) drawn += s.At(x, y) != clBlack;
    const int w = std::min(c.X + 3, 320) - std::max(c.X, 0);
    const int h = std::min(c.Y + 2, 200) - std::max(c.Y, 0);
    EXPECT_EQ(drawn, std::max(w, 0) * std::max(h, 0)) << c.X << "," << c.Y;
    if (c.Visible) EXPECT_EQ(s.At(c.X + 2, c.Y + 1), clTeal) << c.X << "," << c.Y;
  }
}

TEST(MazeStore, ReadsOutsideGiveZeroAndWritesThereAreDropped) {
  MazeStore m;
  m.Write(1, 1, 1, 5);
  m.Write(22, 34, 20, 7);
  for (auto [r, k, l] : std::vector<std::array<int, 3>>{{0, 5, 1}, {23, 5, 1}, {5, 0, 1}, {5, 35, 1}, {5, 5, 0}, {5, 5, 21}}) {
    m.Write(r, k, l, 9);
    EXPECT_EQ(m.Read(r, k, l), 0) << r << " " << k << " " << l;
  }
  EXPECT_EQ(m.Read(1, 1, 1), 5);
  EXPECT_EQ(m.Read(22, 34, 20), 7);
}

TEST(RandomGenerator, SameSequenceForTheSameSeedOnEveryMachine) {
  RandomGenerator a, b;
  a.Seed(2000);
  b.Seed(2000);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) {
    draws.push_back(a.Random(4));
    EXPECT_EQ(draws.back(), b.Random(4));
  }
  // Pinned: a change of the generator changes every recorded demo.
  EXPECT_EQ(draws, (std::vector<int>{3, 2, 2, 1, 3, 0, 0, 1}));
  int histogram[12] = {};
  for (int i = 0; i < 12000; ++i) histogram[a.Random(12)]++;
  for (int n : histogram) EXPECT_NEAR(n, 1000, 150);
}

TEST(Bmp, EncodeDecodeRoundTripAndBadFilesAreRefused) {
  Surface s;
  s.Set(0, 0, Rgb(1, 2, 3));
  s.Set(319, 199, Rgb(200, 100, 50));
  const auto bytes = EncodeBmp(s);
  const Picture p = DecodeBmp(bytes);
  ASSERT_EQ(p.Width, 320);
  ASSERT_EQ(p.Height, 200);
  EXPECT_EQ(p.At(0, 0), Rgb(1, 2, 3));
  EXPECT_EQ(p.At(319, 199), Rgb(200, 100, 50));
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, std::size_t{53}, bytes.size() - 1}) {
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + cut);
    EXPECT_THROW(DecodeBmp(truncated), std::runtime_error) << cut;
  }
  auto huge = bytes;
  huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF;  // width beyond reason
  EXPECT_THROW(DecodeBmp(huge), std::runtime_error);
}

}  // namespace
