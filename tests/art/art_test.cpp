// The pictures of the three image lists as the game embeds them: their file
// format and sizes, the pixels the game relies on (erasers, pellets, wall
// joins, logo pieces, banner strips, mosaics), and that the generator makes
// the committed files anew byte for byte; and the program's icons.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend auto operator<=>(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

const Rgb PelletGrey{204, 204, 204};
const Rgb White{255, 255, 255}, Black{0, 0, 0}, Gray{128, 128, 128}, Teal{0, 128, 128};
const Rgb Red{255, 0, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0}, LightGrey{228, 228, 228};

struct Pic {
  int w = 0, h = 0;
  std::vector<Rgb> px;
  Rgb At(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  bool operator==(const Pic&) const = default;
};

std::vector<unsigned char> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

unsigned U32(const std::vector<unsigned char>& b, std::size_t at) {
  return unsigned(b[at]) | unsigned(b[at + 1]) << 8 | unsigned(b[at + 2]) << 16 | unsigned(b[at + 3]) << 24;
}
unsigned U16(const std::vector<unsigned char>& b, std::size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; }

// Reads a picture in exactly the game's format; fails the test on anything else.
Pic ParseBmp(const std::vector<unsigned char>& b, const std::string& what) {
  Pic p;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    ADD_FAILURE() << what << ": not a BMP";
    return p;
  }
  EXPECT_EQ(U32(b, 2), b.size()) << what << ": file size field";
  EXPECT_EQ(U32(b, 10), 54u) << what << ": pixel offset";
  EXPECT_EQ(U32(b, 14), 40u) << what << ": BITMAPINFOHEADER";
  const int w = int(U32(b, 18)), h = int(U32(b, 22));
  EXPECT_GT(h, 0) << what << ": rows must run bottom-up";
  EXPECT_EQ(U16(b, 26), 1u) << what << ": planes";
  EXPECT_EQ(U16(b, 28), 24u) << what << ": bits per pixel";
  EXPECT_EQ(U32(b, 30), 0u) << what << ": BI_RGB";
  EXPECT_EQ(U32(b, 38), 0u) << what << ": x pixels per metre";
  EXPECT_EQ(U32(b, 42), 0u) << what << ": y pixels per metre";
  const std::size_t row = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  if (w <= 0 || h <= 0 || 54 + row * std::size_t(h) != b.size()) {
    ADD_FAILURE() << what << ": pixel data does not match " << w << "x" << h;
    return p;
  }
  p.w = w, p.h = h;
  p.px.resize(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = 54 + row * std::size_t(h - 1 - y) + std::size_t(x) * 3;
      p.px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = {b[at + 2], b[at + 1], b[at]};
    }
  return p;
}

fs::path PicturesDir() { return fs::path(ZORBLIX_SOURCE_DIR) / "assets" / "pictures"; }

// A picture of the game's own language lies in listN/, its English twin
// (the pictures with words) in en/listN/.
fs::path ItemFile(const fs::path& root, int list, int item, const std::string& language = "") {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.bmp", item);
  return (language.empty() ? root : root / language) / ("list" + std::to_string(list)) / name;
}

Pic Load(int list, int item, const std::string& language = "") {
  const fs::path f = ItemFile(PicturesDir(), list, item, language);
  return ParseBmp(ReadBytes(f), f.string());
}

// The pictures that carry words: the opening's author line and the menu boxes.
constexpr int WordItems[] = {92, 98, 99, 100, 101};

bool All(const Pic& p, Rgb c) {
  return !p.px.empty() && std::all_of(p.px.begin(), p.px.end(), [c](Rgb q) { return q == c; });
}
bool Has(const Pic& p, Rgb c) { return std::find(p.px.begin(), p.px.end(), c) != p.px.end(); }

// The catalogue: every item that has a file, with its size, and the
// English pictures of words.
struct Entry {
  int list, item, w, h;
  std::string language;
};
std::vector<Entry> Catalogue() {
  std::vector<Entry> e;
  for (int i = 0; i <= 41; ++i) e.push_back({1, i, 10, 10});
  const std::map<int, std::pair<int, int>> sizes = {
      {42, {10, 10}},  {43, {10, 10}},  {47, {10, 10}},   {49, {11, 11}},  {57, {10, 10}},  {58, {44, 24}},
      {82, {10, 10}},  {83, {10, 10}},  {84, {10, 10}},   {85, {10, 10}},  {86, {7, 24}},   {87, {15, 24}},
      {88, {6, 24}},   {89, {16, 24}},  {90, {100, 100}}, {91, {98, 15}},  {92, {290, 15}}, {93, {256, 51}},
      {94, {256, 51}}, {95, {256, 51}}, {96, {256, 51}},  {97, {320, 60}}, {98, {172, 85}}, {99, {172, 85}},
      {100, {172, 85}}, {101, {172, 85}}, {102, {10, 10}}, {104, {50, 20}},
  };
  for (int i = 42; i <= 104; ++i) {
    if (i == 48 || i == 56) continue;  // empty items, no picture
    auto it = sizes.find(i);
    e.push_back({1, i, it == sizes.end() ? 11 : it->second.first, it == sizes.end() ? 11 : it->second.second});
  }
  const int list2[6][2] = {{320, 170}, {250, 150}, {100, 100}, {320, 170}, {320, 170}, {250, 150}};
  for (int i = 0; i < 6; ++i) e.push_back({2, i, list2[i][0], list2[i][1]});
  const int widths[17] = {320, 300, 250, 200, 150, 100, 50, 5, 5, 50, 100, 150, 200, 250, 300, 320, 320};
  for (int i = 0; i < 17; ++i) e.push_back({3, i, widths[i], 60});
  for (int i : WordItems) e.push_back({1, i, sizes.at(i).first, sizes.at(i).second, "en"});
  return e;
}

TEST(ArtPictures, EveryItemIsThereInTheGamesFormatAndSize) {
  std::set<fs::path> expected;
  for (const Entry& e : Catalogue()) {
    const fs::path f = ItemFile(PicturesDir(), e.list, e.item, e.language);
    expected.insert(f);
    ASSERT_TRUE(fs::exists(f)) << f;
    const Pic p = Load(e.list, e.item, e.language);
    EXPECT_EQ(p.w, e.w) << f;
    EXPECT_EQ(p.h, e.h) << f;
  }
  std::set<fs::path> found;
  for (const auto& d : fs::recursive_directory_iterator(PicturesDir()))
    if (d.is_regular_file()) found.insert(d.path());
  EXPECT_EQ(found, expected) << "stray or missing files under assets/pictures";
}

TEST(ArtPictures, EmptyCellAndPellets) {
  EXPECT_TRUE(All(Load(1, 0), White));
  const Pic power = Load(1, 1), pellet = Load(1, 12);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inPower = x >= 3 && x <= 6 && y >= 3 && y <= 6;
      EXPECT_EQ(power.At(x, y), inPower ? Blue : White) << x << "," << y;
      const bool inPellet = x >= 4 && x <= 5 && y >= 4 && y <= 5;
      EXPECT_EQ(pellet.At(x, y), inPellet ? PelletGrey : White) << x << "," << y;
    }
}

TEST(ArtPictures, ErasersAreBlack) {
  const Pic losch = Load(1, 49), big = Load(1, 90);
  EXPECT_TRUE(All(losch, Black));
  EXPECT_TRUE(All(big, Black));
  EXPECT_FALSE(Has(big, Gray)) << "the key colour of loschbig must never occur";
  EXPECT_TRUE(All(Load(3, 16), Black)) << "alosch clears the banner band";
}

// The opening's words, the maker's logo and GAME OVER are white or grey
// on their transparent ground, and have both.
TEST(ArtPictures, WordsAreInWhitesAndGreys) {
  const struct {
    int item;
    Rgb key;
    const char* language;
  } cases[] = {{91, White, ""}, {92, White, ""}, {92, White, "en"}, {58, Black, ""}, {104, Black, ""}};
  for (const auto& c : cases) {
    const Pic p = Load(1, c.item, c.language);
    int ink = 0;
    for (Rgb q : p.px) {
      EXPECT_TRUE(q.r == q.g && q.g == q.b) << "item " << c.item << " has colour " << q;
      ink += !(q == c.key);
    }
    EXPECT_GT(ink, 40) << "item " << c.item;
    EXPECT_TRUE(Has(p, c.key)) << "item " << c.item;
  }
  EXPECT_TRUE(Has(Load(1, 104), White)) << "GAME OVER is white";
}

// Every ghost picture, the frightened ones included, covers the same pixels,
// and the eraser is black on exactly those.
TEST(ArtPictures, GhostsShareOneSilhouetteAndTheEraserCoversIt) {
  const Pic eraser = Load(1, 103);
  int covered = 0;
  for (int item : {59, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81}) {
    const Pic g = Load(1, item);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) {
        const bool covers = !(g.At(x, y) == White);
        EXPECT_EQ(eraser.At(x, y), covers ? Black : White) << "item " << item << " at " << x << "," << y;
        covered += covers;
      }
  }
  EXPECT_GT(covered, 18 * 80) << "a ghost should fill most of its box";
}

Rgb MostFrequent(const Pic& p, Rgb except) {
  std::map<Rgb, int> n;
  for (Rgb c : p.px)
    if (!(c == except)) ++n[c];
  return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Mean position of the pixels of one colour, times 100.
std::pair<int, int> Centre(const Pic& p, Rgb c) {
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.At(x, y) == c) sx += x, sy += y, ++n;
  return n ? std::pair<int, int>{int(sx * 100 / n), int(sy * 100 / n)} : std::pair<int, int>{-1, -1};
}

enum Dir { LooksUp, LooksDown, LooksRightward, LooksLeftward };

TEST(ArtPictures, EachGhostHasItsColourAndLooksItsWay) {
  const Rgb blinky{255, 0, 0}, inky{102, 153, 255}, pinky{255, 153, 204}, clyde{255, 102, 0};
  const struct {
    int item;
    Rgb body;
    Dir look;
  } cases[] = {
      {73, blinky, LooksDown}, {71, blinky, LooksUp}, {72, blinky, LooksRightward}, {70, blinky, LooksLeftward},
      {74, inky, LooksDown},   {75, inky, LooksUp},   {76, inky, LooksRightward},   {77, inky, LooksLeftward},
      {78, pinky, LooksDown},  {79, pinky, LooksUp},  {80, pinky, LooksRightward},  {81, pinky, LooksLeftward},
      {59, clyde, LooksDown},  {68, clyde, LooksUp},  {67, clyde, LooksRightward},  {69, clyde, LooksLeftward},
  };
  for (const auto& c : cases) {
    const Pic g = Load(1, c.item);
    EXPECT_EQ(MostFrequent(g, White), c.body) << "item " << c.item;
    const auto eye = Centre(g, LightGrey), pupil = Centre(g, Blue);
    ASSERT_NE(eye.first, -1) << "item " << c.item << " has no light grey eyes";
    ASSERT_NE(pupil.first, -1) << "item " << c.item << " has no blue pupils";
    switch (c.look) {
      case LooksUp: EXPECT_LT(pupil.second, eye.second) << c.item; break;
      case LooksDown: EXPECT_GT(pupil.second, eye.second) << c.item; break;
      case LooksRightward: EXPECT_GT(pupil.first, eye.first) << c.item; break;
      case LooksLeftward: EXPECT_LT(pupil.first, eye.first) << c.item; break;
    }
  }
}

TEST(ArtPictures, FrightenedGhostsSwapBlueAndLightGrey) {
  const Pic blue = Load(1, 65), light = Load(1, 66);
  EXPECT_EQ(MostFrequent(blue, White), Blue);
  EXPECT_TRUE(Has(blue, LightGrey));
  EXPECT_EQ(MostFrequent(light, White), LightGrey);
  EXPECT_TRUE(Has(light, Blue));
}

// The hero: a yellow disc; the mouth is a notch of open pixels on the side
// he faces, none when shut, larger when wide open.
TEST(ArtPictures, HeroMouthPointsHisWay) {
  const struct {
    int item;
    Dir facing;
    int opening;  // 0 shut, 1 half, 2 wide
  } cases[] = {
      {44, LooksRightward, 0}, {45, LooksRightward, 1}, {46, LooksRightward, 2}, {51, LooksLeftward, 1}, {54, LooksLeftward, 2},
      {52, LooksDown, 1},      {53, LooksDown, 2},      {50, LooksUp, 1},        {55, LooksUp, 2},
  };
  std::map<int, int> openBy;  // open pixels inside the disc, by item
  for (const auto& c : cases) {
    const Pic p = Load(1, c.item);
    EXPECT_EQ(MostFrequent(p, White), Yellow) << c.item;
    int open = 0, sx = 0, sy = 0;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) {
        const int dx = x - 5, dy = y - 5;
        if (dx * dx + dy * dy <= 20 && p.At(x, y) == White) ++open, sx += dx, sy += dy;
      }
    openBy[c.item] = open;
    if (c.opening == 0) {
      EXPECT_EQ(open, 0) << "the shut hero is a whole disc";
      continue;
    }
    ASSERT_GT(open, 0) << c.item;
    switch (c.facing) {
      case LooksUp: EXPECT_TRUE(sy < 0 && sx == 0) << c.item; break;
      case LooksDown: EXPECT_TRUE(sy > 0 && sx == 0) << c.item; break;
      case LooksRightward: EXPECT_TRUE(sx > 0 && sy == 0) << c.item; break;
      case LooksLeftward: EXPECT_TRUE(sx < 0 && sy == 0) << c.item; break;
    }
  }
  EXPECT_LT(openBy[45], openBy[46]);
  EXPECT_LT(openBy[52], openBy[53]);
}

// --- Wall pieces ----------------------------------------------------------

enum Edge : unsigned { EdgeTop = 1, EdgeBottom = 2, EdgeLeft = 4, EdgeRight = 8 };

int WallItem(int code) {
  if (code <= 19) return code - 8;
  if (code <= 29) return code - 7;
  if (code <= 79) return code - 47;
  return code - 48;
}

// The edges through which each wall code goes on into its neighbour.
const std::map<int, unsigned>& WallGoesOn() {
  static const std::map<int, unsigned> m = {
      {10, EdgeRight | EdgeBottom}, {11, EdgeLeft | EdgeBottom}, {12, EdgeRight | EdgeTop}, {13, EdgeLeft | EdgeTop},
      {14, EdgeLeft | EdgeRight},   {15, EdgeLeft | EdgeRight},  {16, EdgeTop | EdgeBottom}, {17, EdgeTop | EdgeBottom},
      {18, EdgeRight | EdgeBottom}, {19, EdgeLeft | EdgeBottom}, {20, EdgeLeft | EdgeTop},   {21, EdgeRight | EdgeTop},
      {22, EdgeLeft | EdgeBottom},  {23, EdgeRight | EdgeBottom}, {24, EdgeRight | EdgeTop}, {25, EdgeLeft | EdgeTop},
      {26, EdgeTop | EdgeBottom | EdgeRight}, {27, EdgeTop | EdgeBottom | EdgeLeft}, {28, EdgeTop | EdgeBottom | EdgeRight},
      {29, EdgeTop | EdgeBottom | EdgeLeft},  {70, EdgeLeft | EdgeRight | EdgeBottom}, {71, EdgeLeft | EdgeRight | EdgeTop},
      {72, EdgeLeft | EdgeBottom},  {73, EdgeRight | EdgeBottom}, {74, EdgeTop | EdgeLeft},  {75, EdgeTop | EdgeRight},
      {76, EdgeLeft | EdgeBottom},  {77, EdgeRight | EdgeBottom}, {78, EdgeTop | EdgeLeft},  {79, EdgeTop | EdgeRight},
      {81, EdgeLeft}, {82, EdgeRight}, {83, EdgeTop}, {84, EdgeBottom},
      {85, EdgeTop | EdgeBottom | EdgeLeft | EdgeRight}, {86, EdgeTop | EdgeLeft | EdgeRight}, {87, EdgeBottom | EdgeLeft | EdgeRight},
      {88, EdgeLeft | EdgeRight}, {89, EdgeTop | EdgeBottom},
  };
  return m;
}

// The ten pixels along one edge of a cell, top to bottom or left to right.
std::vector<Rgb> EdgeLine(const Pic& p, Edge e) {
  std::vector<Rgb> line;
  for (int i = 0; i < 10; ++i) {
    switch (e) {
      case EdgeTop: line.push_back(p.At(i, 0)); break;
      case EdgeBottom: line.push_back(p.At(i, 9)); break;
      case EdgeLeft: line.push_back(p.At(0, i)); break;
      case EdgeRight: line.push_back(p.At(9, i)); break;
    }
  }
  return line;
}

TEST(ArtWalls, RedFillBlueRimOnWhite) {
  for (const auto& [code, goes] : WallGoesOn()) {
    const Pic p = Load(1, WallItem(code));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const Rgb c = p.At(x, y);
        ASSERT_TRUE(c == Red || c == Blue || c == White) << code << " at " << x << "," << y << ": " << c;
        auto white = [&](int u, int v) { return u >= 0 && v >= 0 && u < 10 && v < 10 && p.At(u, v) == White; };
        if (c == Red) {  // the fill never meets the floor: a rim lies between
          EXPECT_FALSE(white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1))
              << code << " red touches white at " << x << "," << y;
        }
        if (c == Blue) {  // a rim pixel borders the floor
          bool nearWhite = false;
          for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u) nearWhite |= white(u, v);
          EXPECT_TRUE(nearWhite) << code << " stray rim at " << x << "," << y;
        }
      }
  }
}

TEST(ArtWalls, EachPieceReachesExactlyTheEdgesItGoesOnThrough) {
  for (const auto& [code, goes] : WallGoesOn()) {
    const Pic p = Load(1, WallItem(code));
    for (Edge e : {EdgeTop, EdgeBottom, EdgeLeft, EdgeRight}) {
      const auto line = EdgeLine(p, e);
      const bool reaches = std::any_of(line.begin(), line.end(), [](Rgb c) { return !(c == White); });
      EXPECT_EQ(reaches, bool(goes & e)) << "code " << code << " edge " << e;
    }
  }
}

TEST(ArtWalls, ThinBarsAndStraightPieces) {
  // Across the bar: rim, two pixels of fill, rim, in one half of the cell.
  const struct {
    int code;
    bool horizontal;
    int first;  // first pixel of the band
    int last;
  } cases[] = {{14, true, 1, 4}, {15, true, 5, 8}, {16, false, 1, 4}, {17, false, 5, 8}, {88, true, 1, 8}, {89, false, 1, 8}};
  for (const auto& c : cases) {
    const Pic p = Load(1, WallItem(c.code));
    for (int along = 0; along < 10; ++along)
      for (int across = 0; across < 10; ++across) {
        const Rgb want = across == c.first || across == c.last ? Blue : across > c.first && across < c.last ? Red : White;
        const Rgb got = c.horizontal ? p.At(along, across) : p.At(across, along);
        EXPECT_EQ(got, want) << "code " << c.code << " along " << along << " across " << across;
      }
  }
}

// Where two arms of a wall meet, the floor shows in the cell's corner as a
// rounded notch: the corner pixel open, the rim stepping round it
// diagonally, the fill reaching in behind. The corners of solid blocks
// (10..13) are filled, their outer corner rounded off.
TEST(ArtWalls, InnerCornersAreRoundedNotches) {
  enum Corner { CornerTL, CornerTR, CornerBL, CornerBR };
  const struct {
    int code;
    std::vector<Corner> notches;
  } cases[] = {
      {22, {CornerBL}}, {23, {CornerBR}}, {24, {CornerTR}}, {25, {CornerTL}}, {26, {CornerTR, CornerBR}}, {27, {CornerTL, CornerBL}}, {28, {CornerTR, CornerBR}},
      {29, {CornerTL, CornerBL}}, {70, {CornerBL, CornerBR}}, {71, {CornerTL, CornerTR}}, {85, {CornerTL, CornerTR, CornerBL, CornerBR}}, {86, {CornerTL, CornerTR}}, {87, {CornerBL, CornerBR}},
  };
  auto check = [](const Pic& p, Corner c, int code) {
    const int x = (c == CornerTR || c == CornerBR) ? 9 : 0, y = (c == CornerBL || c == CornerBR) ? 9 : 0;
    const int dx = x ? -1 : 1, dy = y ? -1 : 1;
    EXPECT_EQ(p.At(x, y), White) << code << " corner " << c;
    EXPECT_EQ(p.At(x + dx, y), Blue) << code << " corner " << c;
    EXPECT_EQ(p.At(x, y + dy), Blue) << code << " corner " << c;
    EXPECT_EQ(p.At(x + dx, y + dy), Red) << code << " corner " << c;
  };
  for (const auto& c : cases) {
    const Pic p = Load(1, WallItem(c.code));
    for (Corner k : c.notches) check(p, k, c.code);
  }
  const struct {
    int code;
    int outerX, outerY, innerX, innerY;
  } blocks[] = {{10, 1, 1, 9, 9}, {11, 8, 1, 0, 9}, {12, 1, 8, 9, 0}, {13, 8, 8, 0, 0}};
  for (const auto& b : blocks) {
    const Pic p = Load(1, WallItem(b.code));
    EXPECT_EQ(p.At(b.outerX, b.outerY), White) << b.code << ": the outer corner is rounded";
    EXPECT_EQ(p.At(b.innerX, b.innerY), Red) << b.code << ": the block is solid toward its neighbours";
  }
}

// Pieces that the maze puts side by side meet with the same pixels on both
// sides of the seam, so the wall runs on with no gap and no rim across it.
TEST(ArtWalls, NeighbouringPiecesJoin) {
  const struct {
    int a;
    Edge side;  // the edge of a that touches b
    int b;
  } joins[] = {
      {88, EdgeRight, 88}, {89, EdgeBottom, 89}, {14, EdgeRight, 14}, {15, EdgeRight, 15}, {16, EdgeBottom, 16}, {17, EdgeBottom, 17},
      {10, EdgeRight, 11}, {10, EdgeBottom, 12}, {11, EdgeBottom, 13}, {12, EdgeRight, 13},
      {22, EdgeLeft, 88},  {22, EdgeBottom, 89}, {23, EdgeRight, 88}, {23, EdgeBottom, 89}, {24, EdgeRight, 88}, {24, EdgeTop, 89},
      {25, EdgeLeft, 88},  {25, EdgeTop, 89},    {26, EdgeRight, 88}, {26, EdgeTop, 89},    {27, EdgeLeft, 88},  {27, EdgeBottom, 89},
      {28, EdgeTop, 17},   {28, EdgeBottom, 17}, {28, EdgeRight, 88}, {29, EdgeTop, 16},    {29, EdgeLeft, 88},
      {70, EdgeLeft, 15},  {70, EdgeRight, 15},  {70, EdgeBottom, 89}, {71, EdgeLeft, 14},  {71, EdgeTop, 89},
      {18, EdgeRight, 15}, {18, EdgeBottom, 17}, {19, EdgeLeft, 15},  {19, EdgeBottom, 16}, {20, EdgeLeft, 14},  {20, EdgeTop, 16},
      {21, EdgeRight, 14}, {21, EdgeTop, 17},    {72, EdgeLeft, 14},  {72, EdgeBottom, 16}, {73, EdgeRight, 14}, {73, EdgeBottom, 17},
      {74, EdgeTop, 17},   {74, EdgeLeft, 14},   {75, EdgeTop, 16},   {75, EdgeRight, 14},  {76, EdgeLeft, 14},  {76, EdgeBottom, 17},
      {77, EdgeRight, 14}, {77, EdgeBottom, 16}, {78, EdgeTop, 17},   {78, EdgeLeft, 15},   {79, EdgeTop, 16},   {79, EdgeRight, 15},
      {81, EdgeLeft, 88},  {82, EdgeRight, 88},  {83, EdgeTop, 89},   {84, EdgeBottom, 89},
      {85, EdgeTop, 89},   {85, EdgeBottom, 89}, {85, EdgeLeft, 88},  {85, EdgeRight, 88},
      {86, EdgeTop, 89},   {86, EdgeLeft, 88},   {86, EdgeRight, 88}, {87, EdgeBottom, 89}, {87, EdgeLeft, 88}, {87, EdgeRight, 88},
  };
  auto opposite = [](Edge e) { return e == EdgeTop ? EdgeBottom : e == EdgeBottom ? EdgeTop : e == EdgeLeft ? EdgeRight : EdgeLeft; };
  for (const auto& j : joins) {
    const Pic a = Load(1, WallItem(j.a)), b = Load(1, WallItem(j.b));
    EXPECT_EQ(EdgeLine(a, j.side), EdgeLine(b, opposite(j.side))) << j.a << " beside " << j.b << " edge " << j.side;
  }
}

// --- Logo, banner, title ----------------------------------------------------

TEST(ArtPictures, LogoPiecesSideBySideMakeTheLogo) {
  const Pic logo = Load(1, 58);
  const int pieces[4] = {89, 87, 88, 86};  // pieces 1 to 4, 16, 15, 6 and 7 wide
  int x0 = 0;
  for (int item : pieces) {
    const Pic piece = Load(1, item);
    ASSERT_EQ(piece.h, logo.h);
    for (int y = 0; y < piece.h; ++y)
      for (int x = 0; x < piece.w; ++x) EXPECT_EQ(piece.At(x, y), logo.At(x0 + x, y)) << item << " at " << x << "," << y;
    x0 += piece.w;
  }
  EXPECT_EQ(x0, logo.w);
  const Pic first = Load(1, 89);
  for (int y = 0; y < first.h; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(first.At(x, y), Black) << "piece 1 must leave no trail";
  // The hero eats the logo in two lanes that cover its rows 4..16 only.
  for (int y = 0; y < logo.h; ++y)
    for (int x = 0; x < logo.w; ++x)
      if (y < 4 || y > 16) {
        EXPECT_EQ(logo.At(x, y), Black) << x << "," << y;
      }
  EXPECT_TRUE(Has(logo, White));
}

TEST(ArtPictures, BannerStripsSqueezeAndMirrorTheBanner) {
  const Pic banner = Load(3, 0);
  EXPECT_EQ(Load(1, 97), banner) << "menu.bmp is the banner";
  const int widths[16] = {320, 300, 250, 200, 150, 100, 50, 5, 5, 50, 100, 150, 200, 250, 300, 320};
  for (int item = 0; item <= 16; ++item) EXPECT_FALSE(Has(Load(3, item), Teal)) << "strip " << item;
  for (int item = 1; item <= 15; ++item) {
    const Pic strip = Load(3, item);
    const bool mirrored = item >= 8;
    ASSERT_EQ(strip.w, widths[item]);
    for (int x = 0; x < strip.w; ++x) {
      int sx = (2 * x + 1) * 320 / (2 * strip.w);  // the banner column under the strip column's centre
      if (mirrored) sx = 319 - sx;
      for (int y = 0; y < 60; ++y) ASSERT_EQ(strip.At(x, y), banner.At(sx, y)) << "strip " << item << " at " << x << "," << y;
    }
  }
  // The banner itself: stripes of black and white at both ends, yellow title.
  for (int y = 0; y < 60; ++y) {
    EXPECT_TRUE(banner.At(0, y) == Black || banner.At(0, y) == White);
    EXPECT_EQ(banner.At(0, y), banner.At(319, y));
  }
  EXPECT_TRUE(Has(banner, Black) && Has(banner, White));
  int yellow = 0;
  for (Rgb c : banner.px) yellow += c.r > 200 && c.g > 150 && c.b < 120;
  EXPECT_GT(yellow, 1500) << "the title is in yellow letters";
}

// Stages 2..4 of the title lettering: each block of 4, 8 or 16 pixels is
// the average of the sharp lettering over black, open where no letter is.
TEST(ArtPictures, TitleMosaicsAreBlockAveragesOfTheSharpLettering) {
  const Pic sharp = Load(1, 93);
  EXPECT_GT(std::count_if(sharp.px.begin(), sharp.px.end(), [](Rgb c) { return !(c == White); }), 3000);
  for (Rgb c : sharp.px) EXPECT_TRUE(c == White || (c.r == c.g || std::abs(c.r - c.b) < 40)) << "light grey lettering: " << c;
  const struct {
    int item, block;
  } stages[] = {{94, 4}, {95, 8}, {96, 16}};
  for (const auto& s : stages) {
    const Pic m = Load(1, s.item);
    for (int by = 0; by < sharp.h; by += s.block)
      for (int bx = 0; bx < sharp.w; bx += s.block) {
        int n = 0, all = 0, r = 0, g = 0, b = 0;
        for (int y = by; y < std::min(sharp.h, by + s.block); ++y)
          for (int x = bx; x < std::min(sharp.w, bx + s.block); ++x) {
            ++all;
            const Rgb c = sharp.At(x, y);
            if (c == White) continue;
            ++n, r += c.r, g += c.g, b += c.b;
          }
        const Rgb want = n ? Rgb{std::uint8_t(r / all), std::uint8_t(g / all), std::uint8_t(b / all)} : White;
        for (int y = by; y < std::min(sharp.h, by + s.block); ++y)
          for (int x = bx; x < std::min(sharp.w, bx + s.block); ++x)
            ASSERT_EQ(m.At(x, y), want) << "item " << s.item << " at " << x << "," << y;
      }
  }
}

TEST(ArtPictures, GreyCastleIsTheColouredOneInShadesOfGrey) {
  const Pic colour = Load(2, 0), grey = Load(2, 3);
  ASSERT_EQ(colour.px.size(), grey.px.size());
  for (std::size_t i = 0; i < colour.px.size(); ++i) {
    const Rgb c = colour.px[i];
    const auto l = std::uint8_t((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000);
    ASSERT_EQ(grey.px[i], (Rgb{l, l, l})) << "pixel " << i;
  }
  EXPECT_NE(colour, Load(2, 4)) << "the destroyed castle differs from the whole one";
  EXPECT_NE(Load(2, 1), Load(2, 5)) << "the dungeon without Mumpel differs";
}

// Menu box N: line N in yellow with a dark blue ghost, the others white with
// red, orange, light blue and pink ghosts; black ground, teal corners.
TEST(ArtPictures, MenuBoxesHighlightTheirEntry) {
  const Rgb icons[4] = {{255, 0, 0}, {255, 102, 0}, {102, 153, 255}, {255, 153, 204}};
  const Rgb darkBlue{16, 24, 150};
  for (const std::string language : {"", "en"}) {
    for (int entry = 1; entry <= 4; ++entry) {
      SCOPED_TRACE("language " + language);
      const Pic box = Load(1, 97 + entry, language);
      EXPECT_EQ(MostFrequent(box, Teal), Black);
      EXPECT_EQ(box.At(0, 0), Teal);
      for (int line = 0; line < 4; ++line) {
        std::set<Rgb> inBand;
        for (int y = 10 + 18 * line; y < 10 + 18 * line + 12; ++y)
          for (int x = 0; x < box.w; ++x) inBand.insert(box.At(x, y));
        const bool lit = line + 1 == entry;
        EXPECT_EQ(inBand.count(Yellow), lit ? 1u : 0u) << "box " << entry << " line " << line + 1;
        EXPECT_EQ(inBand.count(White), lit ? 0u : 1u) << "box " << entry << " line " << line + 1;
        EXPECT_EQ(inBand.count(lit ? darkBlue : icons[line]), 1u) << "box " << entry << " line " << line + 1;
      }
    }
  }
}

// The English pictures of words are the German ones with other words: the
// same frame and ground where no word stands, other pixels where one does.
TEST(ArtPictures, EnglishWordsStandWhereTheGermanOnesDo) {
  for (int item : WordItems) {
    const Pic de = Load(1, item), en = Load(1, item, "en");
    ASSERT_EQ(de.w, en.w) << item;
    ASSERT_EQ(de.h, en.h) << item;
    EXPECT_NE(de, en) << "item " << item << " shows the German words in English";
    // Columns 0-2 and the rows of the frame hold no words.
    for (int y = 0; y < de.h; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(de.At(x, y), en.At(x, y)) << item << " at " << x << "," << y;
  }
}

// --- The generator ------------------------------------------------------------

fs::path FreshDir(const std::string& name) {
  // The process id keeps parallel runs (two builds at once) apart.
  const fs::path d = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(ArtGenerator, MakesTheCommittedPicturesByteForByte) {
  const fs::path out = FreshDir("zorblix-art");
  const std::string cmd = std::string("\"") + ZORBLIX_ART_TOOL + "\" --out \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int compared = 0;
  for (const Entry& e : Catalogue()) {
    const fs::path made = ItemFile(out, e.list, e.item, e.language),
                   kept = ItemFile(PicturesDir(), e.list, e.item, e.language);
    ASSERT_TRUE(fs::exists(made)) << made;
    EXPECT_TRUE(ReadBytes(made) == ReadBytes(kept)) << kept << " differs from what the generator makes now";
    ++compared;
  }
  int made = 0;
  for (const auto& d : fs::recursive_directory_iterator(out)) made += d.is_regular_file();
  EXPECT_EQ(made, compared) << "the generator writes exactly the catalogue";
  fs::remove_all(out);
}

TEST(ArtGenerator, RefusesAMissingOrBrokenFont) {
  const fs::path dir = FreshDir("zorblix-art-font");
  const std::string glyph = "STARTFONT 2.1\nFONT_ASCENT 9\nSTARTCHAR A\nENCODING 65\nDWIDTH 5 0\nBBX 4 3 0 0\nBITMAP\n";
  const struct {
    const char* name;
    std::string text;  // empty: the file is not there
  } fonts[] = {
      {"missing.bdf", ""},
      {"cut-short.bdf", glyph + "70\n"},
      {"not-hex.bdf", glyph + "70\nZZ\n70\nENDCHAR\nENDFONT\n"},
      {"too-few-rows.bdf", glyph + "70\nENDCHAR\nENDFONT\n"},
      {"huge-glyph.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 100000 100000 0 0\nBITMAP\nENDCHAR\n"},
  };
  for (const auto& f : fonts) {
    const fs::path font = dir / f.name;
    if (!f.text.empty()) std::ofstream(font) << f.text;
    const std::string cmd = std::string("\"") + ZORBLIX_ART_TOOL + "\" --out \"" + (dir / "out").string() + "\" --font \"" +
                            font.string() + "\" 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 1 << 8) << f.name << ": a clear error, not a crash";
    EXPECT_FALSE(fs::exists(dir / "out" / "list1" / "000.bmp")) << "nothing is written with a bad font";
  }
  fs::remove_all(dir);
}

// The words come from the catalogues: a text that does not fit its picture,
// a letter the opening's display letters lack, a catalogue that cannot be
// read or a missing German one stop the generator before it writes anything.
TEST(ArtGenerator, RefusesWordsThatDoNotFitOrCannotBeRead) {
  const fs::path dir = FreshDir("zorblix-art-words");
  const std::vector<unsigned char> bytes = ReadBytes(fs::path(ZORBLIX_SOURCE_DIR) / "assets" / "languages" / "de.po");
  const std::string german(bytes.begin(), bytes.end());
  auto with = [&](const std::string& key, const std::string& text) {
    const std::string ctx = "msgctxt \"" + key + "\"";
    std::string po = german;
    const std::size_t at = po.find("msgstr ", po.find(ctx));
    po.replace(at, po.find('\n', at) - at, "msgstr \"" + text + "\"");
    return po;
  };
  const struct {
    const char* name;
    std::string de, xx;  // empty: no such file
  } cases[] = {
      {"a menu entry wider than the box", german, with("menu.quit", "leave the game and go back to the desktop")},
      {"a letter the display letters lack", german, with("opening.author", "ein Spiel von Jonas Veltrano!")},
      {"a word that is missing", german, "msgctxt \"menu.quit\"\nmsgid \"beenden\"\nmsgstr \"quit\"\n"},
      {"a broken catalogue", german, "msgctxt \"menu.quit\"\nmsgstr \"quit\"\n"},
      {"no German catalogue", "", german},
  };
  for (const auto& c : cases) {
    const fs::path languages = dir / "languages";
    fs::remove_all(languages);
    fs::create_directories(languages);
    if (!c.de.empty()) std::ofstream(languages / "de.po") << c.de;
    std::ofstream(languages / "xx.po") << c.xx;
    const std::string cmd = std::string("\"") + ZORBLIX_ART_TOOL + "\" --out \"" + (dir / "out").string() +
                            "\" --languages \"" + languages.string() + "\" 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 1 << 8) << c.name << ": a clear error, not a crash";
    EXPECT_FALSE(fs::exists(dir / "out")) << c.name << ": nothing is written";
  }
  // The same folder with a catalogue that fits makes its pictures.
  std::ofstream(dir / "languages" / "de.po") << german;
  std::ofstream(dir / "languages" / "xx.po") << with("menu.quit", "adieu");
  const std::string cmd = std::string("\"") + ZORBLIX_ART_TOOL + "\" --out \"" + (dir / "out").string() +
                          "\" --languages \"" + (dir / "languages").string() + "\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(fs::exists(dir / "out" / "xx" / "list1" / "101.bmp"));
  fs::remove_all(dir);
}

// An 8-bit RGBA PNG as the icons are written; empty on anything else.
struct RgbaPic {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* At(int x, int y) const { return &bytes[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4]; }
};
RgbaPic ReadRgbaPng(const fs::path& file) {
  RgbaPic p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return p;
  const bool rgba = image.format == PNG_FORMAT_RGBA;
  image.format = PNG_FORMAT_RGBA;
  p.bytes.resize(PNG_IMAGE_SIZE(image));
  if (!rgba || !png_image_finish_read(&image, nullptr, p.bytes.data(), 0, nullptr)) return {};
  p.w = int(image.width), p.h = int(image.height);
  return p;
}

TEST(ArtIcons, TheHeroEnlargedByAWholeFactorOnTransparency) {
  const fs::path out = FreshDir("zorblix-art-icons");
  const std::string cmd = std::string("\"") + ZORBLIX_ART_TOOL + "\" --icons \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const Pic hero = Load(1, 45);  // facing right, mouth half open: the spare-life icon
  for (int size : {48, 64, 128, 256}) {
    const fs::path file = out / (std::to_string(size) + "x" + std::to_string(size) + ".png");
    const RgbaPic icon = ReadRgbaPng(file);
    ASSERT_EQ(icon.w, size) << file;
    ASSERT_EQ(icon.h, size) << file;
    const int factor = size / 11, left = (size - 11 * factor) / 2;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int hx = (x - left) / factor, hy = (y - left) / factor;
        const bool inside = x >= left && y >= left && hx < 11 && hy < 11;
        const std::uint8_t* px = icon.At(x, y);
        if (!inside || hero.At(hx, hy) == White) {
          ASSERT_EQ(px[3], 0) << file << " at " << x << "," << y << ": see-through around the hero";
        } else {
          ASSERT_EQ(px[3], 255) << file << " at " << x << "," << y;
          ASSERT_EQ((Rgb{px[0], px[1], px[2]}), hero.At(hx, hy)) << file << " at " << x << "," << y << ": sharp";
        }
      }
  }
  // The small sizes: see SmallIconsFillTheirSquare.
  for (int size : {16, 32}) {
    const RgbaPic icon = ReadRgbaPng(out / (std::to_string(size) + "x" + std::to_string(size) + ".png"));
    EXPECT_EQ(icon.w, size);
    EXPECT_EQ(icon.h, size);
  }
  // The committed icons (which the program shows on its window and the
  // install puts in the icon theme) are what the generator paints now.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    const fs::path kept = fs::path(ZORBLIX_SOURCE_DIR) / "assets" / "icons" / name;
    EXPECT_TRUE(ReadBytes(out / name) == ReadBytes(kept)) << kept << " differs from what the generator makes now";
  }
  fs::remove_all(out);
}

// The contrast of two colours as screens show it (relative luminance,
// 1 for the same colour up to 21 for black on white).
double Contrast(const std::uint8_t* a, Rgb b) {
  auto lin = [](double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto lum = [&](double r, double g, double bl) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(bl); };
  const double la = lum(a[0], a[1], a[2]), lb = lum(b.r, b.g, b.b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// At 16 and 32 pixels the hero reaches every side of his square, and every
// pixel of his rim (beside see-through or the square's edge) stands out from
// a white panel and from a black one, so his shape reads on either.
TEST(ArtIcons, SmallIconsFillTheirSquare) {
  const fs::path out = FreshDir("zorblix-art-small-icons");
  ASSERT_EQ(std::system((std::string("\"") + ZORBLIX_ART_TOOL + "\" --icons \"" + out.string() + "\"").c_str()), 0);
  for (int size : {16, 32}) {
    const fs::path file = out / (std::to_string(size) + "x" + std::to_string(size) + ".png");
    const RgbaPic icon = ReadRgbaPng(file);
    ASSERT_EQ(icon.w, size) << file;
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && icon.At(x, y)[3] != 0; };
    int left = size, right = -1, top = size, bottom = -1, yellow = 0, count = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        if (!opaque(x, y)) continue;
        const std::uint8_t* px = icon.At(x, y);
        ASSERT_EQ(px[3], 255) << file << " at " << x << "," << y << ": sharp, no half-seen pixels";
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
        if (px[0] > 200 && px[1] > 150 && px[2] < 100) ++yellow;
        const bool rim = !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1);
        if (!rim) continue;
        EXPECT_GE(Contrast(px, White), 3.0) << file << " at " << x << "," << y << ": lost on a light panel";
        EXPECT_GE(Contrast(px, Rgb{0, 0, 0}), 3.0) << file << " at " << x << "," << y << ": lost on a dark panel";
      }
    EXPECT_EQ(left, 0) << file;
    EXPECT_EQ(top, 0) << file;
    EXPECT_EQ(right, size - 1) << file;
    EXPECT_EQ(bottom, size - 1) << file;
    EXPECT_GE(count * 10, size * size * 6) << file << ": a disc, not a ring";
    EXPECT_GE(yellow * 2, count) << file << ": the yellow hero";
  }
  fs::remove_all(out);
}

}  // namespace
