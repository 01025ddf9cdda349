// zorblix-art: paints every picture of the game's three image lists.
//
//   zorblix-art --out DIR               writes DIR/list1/NNN.bmp ... list3/NNN.bmp
//   zorblix-art --contact-sheet FILE    writes every picture at 4x on one BMP
//   zorblix-art --icons DIR             writes the program's icon, DIR/16x16.png ... 256x256.png
//   --font FILE                         the canvas font (default: the game's own)
//   --languages DIR                     the catalogues of words, CODE.po (default: the game's own)
//
// The pictures with words are painted in every language: the game's own,
// German, in DIR/listL/, each other one in DIR/CODE/listL/.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "formats/bmp.h"
#include "formats/po.h"
#include "platform/tell.h"
#include "platform/user_files.h"
#include "icons.h"

#ifndef ZORBLIX_CANVAS_FONT
#define ZORBLIX_CANVAS_FONT "assets/fonts/canvas8.bdf"
#endif
#ifndef ZORBLIX_LANGUAGES
#define ZORBLIX_LANGUAGES "assets/languages"
#endif

namespace {

using namespace art;

int Usage() {
  std::cerr << "usage: zorblix-art --out DIR | --contact-sheet FILE.bmp | --icons DIR [--font canvas8.bdf]"
               " [--languages DIR]\n";
  return 2;
}

// One studio for each language of the folder, the game's own first; every
// catalogue must read, and the game's own must be there.
bool LoadStudios(const std::string& font, const std::string& folder, std::vector<Studio>& studios) {
  namespace fs = std::filesystem;
  Studio base;
  std::string error;
  if (!base.canvas.Load(font, error)) {
    Tell(error);
    return false;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Studio studio = base;
    studio.language = file.stem().string();
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      for (const PoEntry& e : ParsePo(text).Entries) studio.words[e.Context] = e.Text;
    } catch (const PoError& e) {
      Tell(FileProblem{file.string(), e.Line, e.Why});
      return false;
    }
    if (studio.language == "de") studios.insert(studios.begin(), std::move(studio));
    else studios.push_back(std::move(studio));
  }
  if (studios.empty() || studios.front().language != "de") {
    Tell(folder + " has no de.po, the game's own words");
    return false;
  }
  return true;
}

// What a studio paints: every item in the game's own language, the items
// with words in the others.
bool Paints(const Studio& studio, const Item& item) { return studio.language == "de" || item.words; }

// "L1 42 apfel.bmp": the list, number and name under a picture on the sheet,
// after the language for a picture in another one ("EN L1 98 ...").
std::string SheetLabel(const Item& item, const std::string& language) {
  std::string s = language == "de" ? "" : language + " ";
  s += "L";
  s += std::to_string(item.list);
  s += ' ';
  s += std::to_string(item.number);
  s += ' ';
  s += item.name;
  return s;
}

// "list 1 item 42 (apfel.bmp)": an item as its faults name it.
std::string Named(const Item& item) {
  return "list " + std::to_string(item.list) + " item " + std::to_string(item.number) + " (" + item.name + ")";
}

// Paints an item and checks it against its catalogue entry.
bool Paint(const Item& item, const Studio& studio, Picture& out) {
  try {
    out = item.make(studio);
  } catch (const std::runtime_error& e) {
    Tell(Named(item) + " in " + studio.language + ": " + e.what());
    return false;
  }
  if (out.w != item.w || out.h != item.h) {
    Tell(Named(item) + " came out " + std::to_string(out.w) + "x" + std::to_string(out.h) + ", wanted " +
         std::to_string(item.w) + "x" + std::to_string(item.h));
    return false;
  }
  return true;
}

int WriteAll(const std::string& dir, const std::vector<Studio>& studios) {
  namespace fs = std::filesystem;
  // Everything is painted before anything is written: a text that does not
  // fit leaves the folder as it was.
  std::vector<std::pair<fs::path, Picture>> painted;
  for (const Studio& studio : studios)
    for (const Item& item : Catalogue()) {
      if (!Paints(studio, item)) continue;
      Picture p;
      if (!Paint(item, studio, p)) return 1;
      painted.emplace_back(fs::path(dir) / ItemPath(item, studio.language), std::move(p));
    }
  for (const auto& [path, p] : painted) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (ec) error = "cannot create " + path.parent_path().string() + ": " + ec.message();
    if (!ec && WriteBmp(path.string(), ToImage(p), error)) continue;
    Tell(error);
    return 1;
  }
  return 0;
}

// Every picture at 4x, packed row by row, each over its label. Transparent
// pixels show as a dark checkerboard.
int WriteContactSheet(const std::string& file, const std::vector<Studio>& studios) {
  const int scale = 4, pad = 12, labelH = 14, sheetW = 2680;
  const Rgb ground{24, 24, 32}, checkA{44, 44, 56}, checkB{56, 56, 70}, frame{90, 90, 110};
  struct Placed {
    const Item* item;
    Picture pic;
    int x, y;
    std::string label;
  };
  std::vector<Placed> placed;
  int x = pad, y = pad, rowH = 0;
  for (const Studio& studio : studios)
    for (const Item& item : Catalogue()) {
      if (!Paints(studio, item)) continue;
      Picture p;
      if (!Paint(item, studio, p)) return 1;
      const std::string label = SheetLabel(item, studio.language);
      const int cellW = std::max(p.w * scale, LabelWidth(label, 2)) + pad;
      const int cellH = p.h * scale + labelH + pad;
      if (x + cellW > sheetW) x = pad, y += rowH, rowH = 0;
      placed.push_back({&item, p, x, y, label});
      x += cellW;
      rowH = std::max(rowH, cellH);
    }
  Picture sheet(sheetW, y + rowH + pad, ground);
  for (const Placed& pl : placed) {
    const Picture& p = pl.pic;
    sheet.Fill(pl.x - 1, pl.y - 1, pl.x + p.w * scale + 1, pl.y + p.h * scale + 1, frame);
    for (int py = 0; py < p.h; ++py)
      for (int px = 0; px < p.w; ++px) {
        Rgb c = p.At(px, py);
        if (pl.item->key && c == *pl.item->key) c = ((px / 2 + py / 2) % 2) ? checkA : checkB;
        sheet.Fill(pl.x + px * scale, pl.y + py * scale, pl.x + (px + 1) * scale, pl.y + (py + 1) * scale, c);
      }
    DrawLabel(sheet, pl.x, pl.y + p.h * scale + 3, pl.label, {220, 220, 200}, 2);
  }
  std::string error;
  if (!WriteBmp(file, ToImage(sheet), error)) {
    Tell(error);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TellAs("zorblix-art");
  std::string out, sheet, icons, font = ZORBLIX_CANVAS_FONT, languages = ZORBLIX_LANGUAGES;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--contact-sheet") sheet = argv[++i];
    else if (a == "--icons") icons = argv[++i];
    else if (a == "--font") font = argv[++i];
    else if (a == "--languages") languages = argv[++i];
    else return Usage();
  }
  if (!out.empty() + !sheet.empty() + !icons.empty() != 1) return Usage();
  std::vector<art::Studio> studios;
  if (!LoadStudios(font, languages, studios)) return 1;
  std::string error;
  if (!icons.empty()) {
    if (WriteIcons(icons, studios.front(), error)) return 0;
    Tell(error);
    return 1;
  }
  return out.empty() ? WriteContactSheet(sheet, studios) : WriteAll(out, studios);
}
