// The pictures of the three image lists as the game embeds them: their file
// format and sizes, the pixels the game relies on (erasers, pellets, wall
// joins, logo pieces, banner strips, mosaics), and that the generator makes
// the committed files anew byte for byte; and the program's icons.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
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

const Rgb kPelletGrey{204, 204, 204};
const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGray{128, 128, 128}, kTeal{0, 128, 128};
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kLightGrey{228, 228, 228};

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
  EXPECT_TRUE(All(Load(1, 0), kWhite));
  const Pic power = Load(1, 1), pellet = Load(1, 12);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inPower = x >= 3 && x <= 6 && y >= 3 && y <= 6;
      EXPECT_EQ(power.At(x, y), inPower ? kBlue : kWhite) << x << "," << y;
      const bool inPellet = x >= 4 && x <= 5 && y >= 4 && y <= 5;
      EXPECT_EQ(pellet.At(x, y), inPellet ? kPelletGrey : kWhite) << x << "," << y;
    }
}

TEST(ArtPictures, ErasersAreBlack) {
  const Pic losch = Load(1, 49), big = Load(1, 90);
  EXPECT_TRUE(All(losch, kBlack));
  EXPECT_TRUE(All(big, kBlack));
  EXPECT_FALSE(Has(big, kGray)) << "the key colour of loschbig must never occur";
  EXPECT_TRUE(All(Load(3, 16), kBlack)) << "alosch clears the banner band";
}

// The opening's words, the maker's logo and GAME OVER are white or grey
// on their transparent ground, and have both.
TEST(ArtPictures, WordsAreInWhitesAndGreys) {
  const struct {
    int item;
    Rgb key;
    const char* language;
  } cases[] = {{91, kWhite, ""}, {92, kWhite, ""}, {92, kWhite, "en"}, {58, kBlack, ""}, {104, kBlack, ""}};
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
  EXPECT_TRUE(Has(Load(1, 104), kWhite)) << "GAME OVER is white";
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
        const bool covers = !(g.At(x, y) == kWhite);
        EXPECT_EQ(eraser.At(x, y), covers ? kBlack : kWhite) << "item " << item << " at " << x << "," << y;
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

enum Dir { kUp, kDown, kRightward, kLeftward };

TEST(ArtPictures, EachGhostHasItsColourAndLooksItsWay) {
  const Rgb blinky{255, 0, 0}, inky{102, 153, 255}, pinky{255, 153, 204}, clyde{255, 102, 0};
  const struct {
    int item;
    Rgb body;
    Dir look;
  } cases[] = {
      {73, blinky, kDown}, {71, blinky, kUp}, {72, blinky, kRightward}, {70, blinky, kLeftward},
      {74, inky, kDown},   {75, inky, kUp},   {76, inky, kRightward},   {77, inky, kLeftward},
      {78, pinky, kDown},  {79, pinky, kUp},  {80, pinky, kRightward},  {81, pinky, kLeftward},
      {59, clyde, kDown},  {68, clyde, kUp},  {67, clyde, kRightward},  {69, clyde, kLeftward},
  };
  for (const auto& c : cases) {
    const Pic g = Load(1, c.item);
    EXPECT_EQ(MostFrequent(g, kWhite), c.body) << "item " << c.item;
    const auto eye = Centre(g, kLightGrey), pupil = Centre(g, kBlue);
    ASSERT_NE(eye.first, -1) << "item " << c.item << " has no light grey eyes";
    ASSERT_NE(pupil.first, -1) << "item " << c.item << " has no blue pupils";
    switch (c.look) {
      case kUp: EXPECT_LT(pupil.second, eye.second) << c.item; break;
      case kDown: EXPECT_GT(pupil.second, eye.second) << c.item; break;
      case kRightward: EXPECT_GT(pupil.first, eye.first) << c.item; break;
      case kLeftward: EXPECT_LT(pupil.first, eye.first) << c.item; break;
    }
  }
}

TEST(ArtPictures, FrightenedGhostsSwapBlueAndLightGrey) {
  const Pic blue = Load(1, 65), light = Load(1, 66);
  EXPECT_EQ(MostFrequent(blue, kWhite), kBlue);
  EXPECT_TRUE(Has(blue, kLightGrey));
  EXPECT_EQ(MostFrequent(light, kWhite), kLightGrey);
  EXPECT_TRUE(Has(light, kBlue));
}

// The hero: a yellow disc; the mouth is a notch of open pixels on the side
// he faces, none when shut, larger when wide open.
TEST(ArtPictures, HeroMouthPointsHisWay) {
  const struct {
    int item;
    Dir facing;
    int opening;  // 0 shut, 1 half, 2 wide
  } cases[] = {
      {44, kRightward, 0}, {45, kRightward, 1}, {46, kRightward, 2}, {51, kLeftward, 1}, {54, kLeftward, 2},
      {52, kDown, 1},      {53, kDown, 2},      {50, kUp, 1},        {55, kUp, 2},
  };
  std::map<int, int> openBy;  // open pixels inside the disc, by item
  for (const auto& c : cases) {
    const Pic p = Load(1, c.item);
    EXPECT_EQ(MostFrequent(p, kWhite), kYellow) << c.item;
    int open = 0, sx = 0, sy = 0;
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) {
        const int dx = x - 5, dy = y - 5;
        if (dx * dx + dy * dy <= 20 && p.At(x, y) == kWhite) ++open, sx += dx, sy += dy;
      }
    openBy[c.item] = open;
    if (c.opening == 0) {
      EXPECT_EQ(open, 0) << "the shut hero is a whole disc";
      continue;
    }
    ASSERT_GT(open, 0) << c.item;
    switch (c.facing) {
      case kUp: EXPECT_TRUE(sy < 0 && sx == 0) << c.item; break;
      case kDown: EXPECT_TRUE(sy > 0 && sx == 0) << c.item; break;
      case kRightward: EXPECT_TRUE(sx > 0 && sy == 0) << c.item; break;
      case kLeftward: EXPECT_TRUE(sx < 0 && sy == 0) << c.item; break;
    }
  }
  EXPECT_LT(openBy[45], openBy[46]);
  EXPECT_LT(openBy[52], openBy[53]);
}

// --- Wall pieces ----------------------------------------------------------

enum Edge : unsigned { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

int WallItem(int code) {
  if (code <= 19) return code - 8;
  if (code <= 29) return code - 7;
  if (code <= 79) return code - 47;
  return code - 48;
}

// The edges through which each wall code goes on into its neighbour.
const std::map<int, unsigned>& WallGoesOn() {
  static const std::map<int, unsigned> m = {
      {10, kRight | kBottom}, {11, kLeft | kBottom}, {12, kRight | kTop}, {13, kLeft | kTop},
      {14, kLeft | kRight},   {15, kLeft | kRight},  {16, kTop | kBottom}, {17, kTop | kBottom},
      {18, kRight | kBottom}, {19, kLeft | kBottom}, {20, kLeft | kTop},   {21, kRight | kTop},
      {22, kLeft | kBottom},  {23, kRight | kBottom}, {24, kRight | kTop}, {25, kLeft | kTop},
      {26, kTop | kBottom | kRight}, {27, kTop | kBottom | kLeft}, {28, kTop | kBottom | kRight},
      {29, kTop | kBottom | kLeft},  {70, kLeft | kRight | kBottom}, {71, kLeft | kRight | kTop},
      {72, kLeft | kBottom},  {73, kRight | kBottom}, {74, kTop | kLeft},  {75, kTop | kRight},
      {76, kLeft | kBottom},  {77, kRight | kBottom}, {78, kTop | kLeft},  {79, kTop | kRight},
      {81, kLeft}, {82, kRight}, {83, kTop}, {84, kBottom},
      {85, kTop | kBottom | kLeft | kRight}, {86, kTop | kLeft | kRight}, {87, kBottom | kLeft | kRight},
      {88, kLeft | kRight}, {89, kTop | kBottom},
  };
  return m;
}

// The ten pixels along one edge of a cell, top to bottom or left to right.
std::vector<Rgb> EdgeLine(const Pic& p, Edge e) {
  std::vector<Rgb> line;
  for (int i = 0; i < 10; ++i) {
    switch (e) {
      case kTop: line.push_back(p.At(i, 0)); break;
      case kBottom: line.push_back(p.At(i, 9)); break;
      case kLeft: line.push_back(p.At(0, i)); break;
      case kRight: line.push_back(p.At(9, i)); break;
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
        ASSERT_TRUE(c == kRed || c == kBlue || c == kWhite) << code << " at " << x << "," << y << ": " << c;
        auto white = [&](int u, int v) { return u >= 0 && v >= 0 && u < 10 && v < 10 && p.At(u, v) == kWhite; };
        if (c == kRed) {  // the fill never meets the floor: a rim lies between
          EXPECT_FALSE(white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1))
              << code << " red touches white at " << x << "," << y;
        }
        if (c == kBlue) {  // a rim pixel borders the floor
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
    for (Edge e : {kTop, kBottom, kLeft, kRight}) {
      const auto line = EdgeLine(p, e);
      const bool reaches = std::any_of(line.begin(), line.end(), [](Rgb c) { return !(c == kWhite); });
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
        const Rgb want = across == c.first || across == c.last ? kBlue : across > c.first && across < c.last ? kRed : kWhite;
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
  enum Corner { kTL, kTR, kBL, kBR };
  const struct {
    int code;
    std::vector<Corner> notches;
  } cases[] = {
      {22, {kBL}}, {23, {kBR}}, {24, {kTR}}, {25, {kTL}}, {26, {kTR, kBR}}, {27, {kTL, kBL}}, {28, {kTR, kBR}},
      {29, {kTL, kBL}}, {70, {kBL, kBR}}, {71, {kTL, kTR}}, {85, {kTL, kTR, kBL, kBR}}, {86, {kTL, kTR}}, {87, {kBL, kBR}},
  };
  auto check = [](const Pic& p, Corner c, int code) {
    const int x = (c == kTR || c == kBR) ? 9 : 0, y = (c == kBL || c == kBR) ? 9 : 0;
    const int dx = x ? -1 : 1, dy = y ? -1 : 1;
    EXPECT_EQ(p.At(x, y), kWhite) << code << " corner " << c;
    EXPECT_EQ(p.At(x + dx, y), kBlue) << code << " corner " << c;
    EXPECT_EQ(p.At(x, y + dy), kBlue) << code << " corner " << c;
    EXPECT_EQ(p.At(x + dx, y + dy), kRed) << code << " corner " << c;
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
    EXPECT_EQ(p.At(b.outerX, b.outerY), kWhite) << b.code << ": the outer corner is rounded";
    EXPECT_EQ(p.At(b.innerX, b.innerY), kRed) << b.code << ": the block is solid toward its neighbours";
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
      {88, kRight, 88}, {89, kBottom, 89}, {14, kRight, 14}, {15, kRight, 15}, {16, kBottom, 16}, {17, kBottom, 17},
      {10, kRight, 11}, {10, kBottom, 12}, {11, kBottom, 13}, {12, kRight, 13},
      {22, kLeft, 88},  {22, kBottom, 89}, {23, kRight, 88}, {23, kBottom, 89}, {24, kRight, 88}, {24, kTop, 89},
      {25, kLeft, 88},  {25, kTop, 89},    {26, kRight, 88}, {26, kTop, 89},    {27, kLeft, 88},  {27, kBottom, 89},
      {28, kTop, 17},   {28, kBottom, 17}, {28, kRight, 88}, {29, kTop, 16},    {29, kLeft, 88},
      {70, kLeft, 15},  {70, kRight, 15},  {70, kBottom, 89}, {71, kLeft, 14},  {71, kTop, 89},
      {18, kRight, 15}, {18, kBottom, 17}, {19, kLeft, 15},  {19, kBottom, 16}, {20, kLeft, 14},  {20, kTop, 16},
      {21, kRight, 14}, {21, kTop, 17},    {72, kLeft, 14},  {72, kBottom, 16}, {73, kRight, 14}, {73, kBottom, 17},
      {74, kTop, 17},   {74, kLeft, 14},   {75, kTop, 16},   {75, kRight, 14},  {76, kLeft, 14},  {76, kBottom, 17},
      {77, kRight, 14}, {77, kBottom, 16}, {78, kTop, 17},   {78, kLeft, 15},   {79, kTop, 16},   {79, kRight, 15},
      {81, kLeft, 88},  {82, kRight, 88},  {83, kTop, 89},   {84, kBottom, 89},
      {85, kTop, 89},   {85, kBottom, 89}, {85, kLeft, 88},  {85, kRight, 88},
      {86, kTop, 89},   {86, kLeft, 88},   {86, kRight, 88}, {87, kBottom, 89}, {87, kLeft, 88}, {87, kRight, 88},
  };
  auto opposite = [](Edge e) { return e == kTop ? kBottom : e == kBottom ? kTop : e == kLeft ? kRight : kLeft; };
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
    for (int x = 0; x < 3; ++x) EXPECT_EQ(first.At(x, y), kBlack) << "piece 1 must leave no trail";
  // The hero eats the logo in two lanes that cover its rows 4..16 only.
  for (int y = 0; y < logo.h; ++y)
    for (int x = 0; x < logo.w; ++x)
      if (y < 4 || y > 16) {
        EXPECT_EQ(logo.At(x, y), kBlack) << x << "," << y;
      }
  EXPECT_TRUE(Has(logo, kWhite));
}

TEST(ArtPictures, BannerStripsSqueezeAndMirrorTheBanner) {
  const Pic banner = Load(3, 0);
  EXPECT_EQ(Load(1, 97), banner) << "menu.bmp is the banner";
  const int widths[16] = {320, 300, 250, 200, 150, 100, 50, 5, 5, 50, 100, 150, 200, 250, 300, 320};
  for (int item = 0; item <= 16; ++item) EXPECT_FALSE(Has(Load(3, item), kTeal)) << "strip " << item;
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
    EXPECT_TRUE(banner.At(0, y) == kBlack || banner.At(0, y) == kWhite);
    EXPECT_EQ(banner.At(0, y), banner.At(319, y));
  }
  EXPECT_TRUE(Has(banner, kBlack) && Has(banner, kWhite));
  int yellow = 0;
  for (Rgb c : banner.px) yellow += c.r > 200 && c.g > 150 && c.b < 120;
  EXPECT_GT(yellow, 1500) << "the title is in yellow letters";
}

// Stages 2..4 of the title lettering: each block of 4, 8 or 16 pixels is
// the average of the sharp lettering over black, open where no letter is.
TEST(ArtPictures, TitleMosaicsAreBlockAveragesOfTheSharpLettering) {
  const Pic sharp = Load(1, 93);
  EXPECT_GT(std::count_if(sharp.px.begin(), sharp.px.end(), [](Rgb c) { return !(c == kWhite); }), 3000);
  for (Rgb c : sharp.px) EXPECT_TRUE(c == kWhite || (c.r == c.g || std::abs(c.r - c.b) < 40)) << "light grey lettering: " << c;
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
            if (c == kWhite) continue;
            ++n, r += c.r, g += c.g, b += c.b;
          }
        const Rgb want = n ? Rgb{std::uint8_t(r / all), std::uint8_t(g / all), std::uint8_t(b / all)} : kWhite;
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
      EXPECT_EQ(MostFrequent(box, kTeal), kBlack);
      EXPECT_EQ(box.At(0, 0), kTeal);
      for (int line = 0; line < 4; ++line) {
        std::set<Rgb> inBand;
        for (int y = 10 + 18 * line; y < 10 + 18 * line + 12; ++y)
          for (int x = 0; x < box.w; ++x) inBand.insert(box.At(x, y));
        const bool lit = line + 1 == entry;
        EXPECT_EQ(inBand.count(kYellow), lit ? 1u : 0u) << "box " << entry << " line " << line + 1;
        EXPECT_EQ(inBand.count(kWhite), lit ? 0u : 1u) << "box " << entry << " line " << line + 1;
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
  for (int size : {16, 32, 48, 64, 128, 256}) {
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
        if (!inside || hero.At(hx, hy) == kWhite) {
          ASSERT_EQ(px[3], 0) << file << " at " << x << "," << y << ": see-through around the hero";
        } else {
          ASSERT_EQ(px[3], 255) << file << " at " << x << "," << y;
          ASSERT_EQ((Rgb{px[0], px[1], px[2]}), hero.At(hx, hy)) << file << " at " << x << "," << y << ": sharp";
        }
      }
  }
  // Painted again, the icons are the same bytes.
  const fs::path again = FreshDir("zorblix-art-icons-again");
  ASSERT_EQ(std::system((std::string("\"") + ZORBLIX_ART_TOOL + "\" --icons \"" + again.string() + "\"").c_str()), 0);
  for (int size : {16, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    EXPECT_TRUE(ReadBytes(out / name) == ReadBytes(again / name)) << name;
  }
  fs::remove_all(out);
  fs::remove_all(again);
}

}  // namespace
