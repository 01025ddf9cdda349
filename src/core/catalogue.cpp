#include "core/catalogue.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "core/words.h"
#include "formats/bmp.h"
#include "platform/embedded.h"

namespace {

constexpr Pixel W = clWhite, K = clBlack;

// DXImageList1: maze tiles 0..41 (named after their cell codes), sprites,
// pop-ups and the pieces of the opening and the menu.
constexpr std::array<PictureEntry, 105> List1 = {{
    {"0.bmp", 10, 10, true, W},  {"1.bmp", 10, 10, true, W},  {"10.bmp", 10, 10, true, W},
    {"11.bmp", 10, 10, true, W}, {"12.bmp", 10, 10, true, W}, {"13.bmp", 10, 10, true, W},
    {"14.bmp", 10, 10, true, W}, {"15.bmp", 10, 10, true, W}, {"16.bmp", 10, 10, true, W},
    {"17.bmp", 10, 10, true, W}, {"18.bmp", 10, 10, true, W}, {"19.bmp", 10, 10, true, W},
    {"2.bmp", 10, 10, true, W},  {"20.bmp", 10, 10, true, W}, {"21.bmp", 10, 10, true, W},
    {"22.bmp", 10, 10, true, W}, {"23.bmp", 10, 10, true, W}, {"24.bmp", 10, 10, true, W},
    {"25.bmp", 10, 10, true, W}, {"26.bmp", 10, 10, true, W}, {"27.bmp", 10, 10, true, W},
    {"28.bmp", 10, 10, true, W}, {"29.bmp", 10, 10, true, W}, {"70.bmp", 10, 10, true, W},
    {"71.bmp", 10, 10, true, W}, {"72.bmp", 10, 10, true, W}, {"73.bmp", 10, 10, true, W},
    {"74.bmp", 10, 10, true, W}, {"75.bmp", 10, 10, true, W}, {"76.bmp", 10, 10, true, W},
    {"77.bmp", 10, 10, true, W}, {"78.bmp", 10, 10, true, W}, {"79.bmp", 10, 10, true, W},
    {"81.bmp", 10, 10, true, W}, {"82.bmp", 10, 10, true, W}, {"83.bmp", 10, 10, true, W},
    {"84.bmp", 10, 10, true, W}, {"85.bmp", 10, 10, true, W}, {"86.bmp", 10, 10, true, W},
    {"87.bmp", 10, 10, true, W}, {"88.bmp", 10, 10, true, W}, {"89.bmp", 10, 10, true, W},
    {"apfel.bmp", 10, 10, true, W},          // 42
    {"erdbeere.bmp", 10, 10, true, W},       // 43
    {"fig1.bmp", 11, 11, true, W},           // 44
    {"fig2.bmp", 11, 11, true, W},           // 45
    {"fig3.bmp", 11, 11, true, W},           // 46
    {"kirsche.bmp", 10, 10, true, W},        // 47
    {"", 0, 0, true, K},                     // 48: empty, never drawn
    {"losch.bmp", 11, 11, false, K},         // 49
    {"fig2-3.bmp", 11, 11, true, W},         // 50
    {"fig2-2.bmp", 11, 11, true, W},         // 51
    {"fig2-1.bmp", 11, 11, true, W},         // 52
    {"fig3-1.bmp", 11, 11, true, W},         // 53
    {"fig3-2.bmp", 11, 11, true, W},         // 54
    {"fig3-3.bmp", 11, 11, true, W},         // 55
    {"", 0, 0, true, K},                     // 56: empty, never drawn
    {"hamburger.bmp", 10, 10, true, W},      // 57
    {"veltrano.bmp", 44, 24, true, K},       // 58
    {"clyde-u.bmp", 11, 11, true, W},        // 59
    {"mumpeltot1.bmp", 11, 11, true, W},     // 60
    {"mumpeltot2.bmp", 11, 11, true, W},     // 61
    {"mumpeltot3.bmp", 11, 11, true, W},     // 62
    {"mumpeltot4.bmp", 11, 11, true, W},     // 63
    {"mumpeltot5.bmp", 11, 11, true, W},     // 64
    {"ghosts.bmp", 11, 11, true, W},         // 65
    {"ghosts2.bmp", 11, 11, true, W},        // 66
    {"clyde-r.bmp", 11, 11, true, W},        // 67
    {"clyde-o.bmp", 11, 11, true, W},        // 68
    {"clyde-l.bmp", 11, 11, true, W},        // 69
    {"blinky-l.bmp", 11, 11, true, W},       // 70
    {"blinky-o.bmp", 11, 11, true, W},       // 71
    {"blinky-r.bmp", 11, 11, true, W},       // 72
    {"blinky-u.bmp", 11, 11, true, W},       // 73
    {"inky-u.bmp", 11, 11, true, W},         // 74
    {"inky-o.bmp", 11, 11, true, W},         // 75
    {"inky-r.bmp", 11, 11, true, W},         // 76
    {"inky-l.bmp", 11, 11, true, W},         // 77
    {"pinky-u.bmp", 11, 11, true, W},        // 78
    {"pinky-o.bmp", 11, 11, true, W},        // 79
    {"pinky-r.bmp", 11, 11, true, W},        // 80
    {"pinky-l.bmp", 11, 11, true, W},        // 81
    {"800points.bmp", 10, 10, true, W},      // 82
    {"200points.bmp", 10, 10, true, W},      // 83
    {"400points.bmp", 10, 10, true, W},      // 84
    {"1600points.bmp", 10, 10, true, W},     // 85
    {"veltranologo4.bmp", 7, 24, true, K},   // 86
    {"veltranologo2.bmp", 15, 24, true, K},  // 87
    {"veltranologo3.bmp", 6, 24, true, K},   // 88
    {"veltranologo1.bmp", 16, 24, true, K},  // 89
    {"loschbig.bmp", 100, 100, true, clGray},        // 90
    {"presents.bmp", 98, 15, true, W},               // 91
    {"veltranoname.bmp", 290, 15, true, W},          // 92
    {"zorblixschrift1.bmp", 256, 51, true, W},       // 93
    {"zorblixschrift2.bmp", 256, 51, true, W},       // 94
    {"zorblixschrift3.bmp", 256, 51, true, W},       // 95
    {"zorblixschrift4.bmp", 256, 51, true, W},       // 96
    {"menu.bmp", 320, 60, true, clTeal},             // 97
    {"menuselect1.bmp", 172, 85, true, clTeal},      // 98
    {"menuselect2.bmp", 172, 85, true, clTeal},      // 99
    {"menuselect3.bmp", 172, 85, true, clTeal},      // 100
    {"menuselect4.bmp", 172, 85, true, clTeal},      // 101
    {"zusatzleben.bmp", 10, 10, true, W},            // 102
    {"loschghost.bmp", 11, 11, true, W},             // 103
    {"gameover.bmp", 50, 20, true, K},               // 104
}};

// DXImageList2: the backdrops, all drawn opaque.
constexpr std::array<PictureEntry, 6> List2 = {{
    {"schloss geisterhof", 320, 170, false, clFuchsia},
    {"schlossinnen", 250, 150, false, clFuchsia},
    {"gott", 100, 100, false, clFuchsia},
    {"schloss geisterhof grau", 320, 170, false, clFuchsia},
    {"schloss geisterhof zerstört", 320, 170, false, clFuchsia},
    {"schlossinnen-2", 250, 150, false, clFuchsia},
}};

// DXImageList3: the strips of the turning title banner, 60 pixels high.
constexpr std::array<PictureEntry, 17> List3 = {{
    {"0.BMP", 320, 60, true, clTeal},   {"1.bmp", 300, 60, true, clTeal},   {"2.bmp", 250, 60, true, clTeal},
    {"3.bmp", 200, 60, true, clTeal},   {"4.bmp", 150, 60, true, clTeal},   {"5.bmp", 100, 60, true, clTeal},
    {"6.bmp", 50, 60, true, clTeal},    {"7.bmp", 5, 60, true, clTeal},     {"8.bmp", 5, 60, true, clTeal},
    {"9.bmp", 50, 60, true, clTeal},    {"a10.bmp", 100, 60, true, clTeal}, {"a11.bmp", 150, 60, true, clTeal},
    {"a12.bmp", 200, 60, true, clTeal}, {"a13.bmp", 250, 60, true, clTeal}, {"a14.bmp", 300, 60, true, clTeal},
    {"a15.bmp", 320, 60, true, clTeal}, {"alosch.bmp", 320, 60, true, clTeal},
}};

constexpr std::array<WaveEntry, 8> Waves = {{
    {"Mumpelchomp.wav", 11025, 8, 0.30},   // a pellet is eaten
    {"EXTRAMUMPEL.WAV", 11025, 8, 3.89},   // an extra life
    {"FRUITEAT.WAV", 11025, 8, 1.05},      // a bonus item
    {"KILLED.WAV", 22050, 16, 2.99},       // a ghost catches the hero
    {"Mumpelchomp2.wav", 22050, 8, 0.41},  // never played
    {"GHOSTEAT.WAV", 11025, 8, 2.04},      // a frightened ghost is eaten
    {"levelfertig.wav", 44100, 8, 1.78},   // the level-complete screen
    {"entkommen.wav", 22050, 16, 2.54},    // the escape in the cut-scene
}};

// The keyboard map: K J H L, the arrows and the numeric pad steer.
constexpr std::array<KeyBinding, 15> Keys = {{
    {KeyUp, "KeyUp", {0x4B, 0x26, 0x68}},
    {KeyDown, "KeyDown", {0x4A, 0x28, 0x62}},
    {KeyLeft, "KeyLeft", {0x48, 0x25, 0x64}},
    {KeyRight, "KeyRight", {0x4C, 0x27, 0x66}},
    {KeySpace, "KeySpace", {0x5A, 0x20, 0}},
    {KeyEnter, "KeyEnter", {0x0D, 0, 0}},
    {KeyEscape, "KeyEscape", {0x1B, 0, 0}},
    {KeyF1, "KeyF1", {0x70, 0, 0}},
    {KeyF2, "KeyF2", {0x71, 0, 0}},
    {KeyF3, "KeyF3", {0x72, 0, 0}},
    {KeyF5, "KeyF5", {0x74, 0, 0}},
    {KeyF6, "KeyF6", {0x75, 0, 0}},
    {KeyF11, "KeyF11", {0x7A, 0, 0}},
    {KeyF9, "KeyF9", {0x78, 0, 0}},
    {KeyF12, "KeyF12", {0x7B, 0, 0}},
}};

// Pictures come from the embedded BMP of the item; an item whose picture is
// missing or unreadable becomes a plain one of its size in its transparent
// colour, so it draws nothing but keeps its place and size. A picture with
// words has its own in each language, pictures/CODE/listN/, which wins over
// the game's own.
DXImageList MakeList(std::span<const PictureEntry> entries, const char* folder, std::string_view language) {
  DXImageList list;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PictureEntry& e = entries[i];
    list.Names.emplace_back(e.Name);
    Picture pic;
    if (e.Width > 0) {
      char item[32];
      std::snprintf(item, sizeof item, "%s/%03zu.bmp", folder, i);
      auto bytes = FindEmbedded("pictures/" + std::string(item));
      if (language != GameLanguage)
        if (auto own = FindEmbedded("pictures/" + std::string(language) + "/" + item)) bytes = own;
      if (bytes) {
        try {
          pic = DecodeBmp(*bytes);
        } catch (const std::exception&) {
          pic = Picture{};
        }
      }
      if (pic.Width != e.Width || pic.Height != e.Height) {
        pic.Width = e.Width;
        pic.Height = e.Height;
        pic.Pixels.assign(static_cast<std::size_t>(e.Width) * e.Height, e.TransparentColor);
      }
    }
    pic.Transparent = e.Transparent;
    pic.TransparentColor = e.TransparentColor;
    list.Items.push_back(std::move(pic));
  }
  return list;
}

}  // namespace

std::span<const PictureEntry> ImageList1Entries() { return List1; }
std::span<const PictureEntry> ImageList2Entries() { return List2; }
std::span<const PictureEntry> ImageList3Entries() { return List3; }
std::span<const WaveEntry> WaveListEntries() { return Waves; }
std::span<const KeyBinding> KeyMap() { return Keys; }

namespace {

// Each list is made once for each language asked for.
const DXImageList& ListIn(std::span<const PictureEntry> entries, const char* folder, std::string_view language) {
  static std::map<std::string, DXImageList> made;
  const std::string key = std::string(folder) + "/" + std::string(language);
  if (auto it = made.find(key); it != made.end()) return it->second;
  return made.emplace(key, MakeList(entries, folder, language)).first->second;
}

}  // namespace

const DXImageList& ImageList1(std::string_view language) { return ListIn(List1, "list1", language); }
const DXImageList& ImageList2(std::string_view language) { return ListIn(List2, "list2", language); }
const DXImageList& ImageList3(std::string_view language) { return ListIn(List3, "list3", language); }
