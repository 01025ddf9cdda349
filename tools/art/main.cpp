// zorblix-art: paints every picture of the game's three image lists.
//
//   zorblix-art --out DIR               writes DIR/list1/NNN.bmp ... list3/NNN.bmp
//   zorblix-art --contact-sheet FILE    writes every picture at 4x on one BMP
//   zorblix-art --icons DIR             writes the program's icon, DIR/16x16.png ... 256x256.png
//   --font FILE                         the canvas font (default: the game's own)
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "catalogue.hpp"
#include "formats/bmp.h"
#include "icons.hpp"

#ifndef ZORBLIX_CANVAS_FONT
#define ZORBLIX_CANVAS_FONT "assets/fonts/canvas8.bdf"
#endif

namespace {

using namespace art;

int Usage() {
  std::cerr << "usage: zorblix-art --out DIR | --contact-sheet FILE.bmp | --icons DIR [--font canvas8.bdf]\n";
  return 2;
}

// "L1 42 apfel.bmp": the list, number and name under a picture on the sheet.
std::string SheetLabel(const Item& item) {
  std::string s = "L";
  s += std::to_string(item.list);
  s += ' ';
  s += std::to_string(item.number);
  s += ' ';
  s += item.name;
  return s;
}

// Paints an item and checks it against its catalogue entry.
bool Paint(const Item& item, const Studio& studio, Picture& out) {
  out = item.make(studio);
  if (out.w != item.w || out.h != item.h) {
    std::cerr << "zorblix-art: list " << item.list << " item " << item.number << " (" << item.name << ") came out "
              << out.w << "x" << out.h << ", wanted " << item.w << "x" << item.h << "\n";
    return false;
  }
  return true;
}

int WriteAll(const std::string& dir, const Studio& studio) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int list = 1; list <= 3; ++list) {
    fs::create_directories(fs::path(dir) / ("list" + std::to_string(list)), ec);
    if (ec) {
      std::cerr << "zorblix-art: cannot create " << dir << ": " << ec.message() << "\n";
      return 1;
    }
  }
  for (const Item& item : Catalogue()) {
    Picture p;
    if (!Paint(item, studio, p)) return 1;
    std::string error;
    if (!WriteBmp((fs::path(dir) / ItemPath(item)).string(), ToImage(p), error)) {
      std::cerr << "zorblix-art: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

// Every picture at 4x, packed row by row, each over its label. Transparent
// pixels show as a dark checkerboard.
int WriteContactSheet(const std::string& file, const Studio& studio) {
  const int scale = 4, pad = 12, labelH = 14, sheetW = 2680;
  const Rgb ground{24, 24, 32}, checkA{44, 44, 56}, checkB{56, 56, 70}, frame{90, 90, 110};
  struct Placed {
    const Item* item;
    Picture pic;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = pad, y = pad, rowH = 0;
  for (const Item& item : Catalogue()) {
    Picture p;
    if (!Paint(item, studio, p)) return 1;
    const std::string label = SheetLabel(item);
    const int cellW = std::max(p.w * scale, LabelWidth(label, 2)) + pad;
    const int cellH = p.h * scale + labelH + pad;
    if (x + cellW > sheetW) x = pad, y += rowH, rowH = 0;
    placed.push_back({&item, p, x, y});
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
    const std::string label = SheetLabel(*pl.item);
    DrawLabel(sheet, pl.x, pl.y + p.h * scale + 3, label, {220, 220, 200}, 2);
  }
  std::string error;
  if (!WriteBmp(file, ToImage(sheet), error)) {
    std::cerr << "zorblix-art: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, sheet, icons, font = ZORBLIX_CANVAS_FONT;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--contact-sheet") sheet = argv[++i];
    else if (a == "--icons") icons = argv[++i];
    else if (a == "--font") font = argv[++i];
    else return Usage();
  }
  if (!out.empty() + !sheet.empty() + !icons.empty() != 1) return Usage();
  art::Studio studio;
  std::string error;
  if (!studio.canvas.Load(font, error)) {
    std::cerr << "zorblix-art: " << error << "\n";
    return 1;
  }
  if (!icons.empty()) {
    if (WriteIcons(icons, studio, error)) return 0;
    std::cerr << "zorblix-art: " << error << "\n";
    return 1;
  }
  return out.empty() ? WriteContactSheet(sheet, studio) : WriteAll(out, studio);
}
