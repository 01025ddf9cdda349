#include "font.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {

// The label font: 3 columns by 5 rows per character, row by row.
struct LabelGlyph {
  char c;
  const char* rows[5];
};
const LabelGlyph LabelGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}},
    {'.', {"...", "...", "...", "...", ".#."}},
    {'-', {"...", "...", "###", "...", "..."}},
    {':', {"...", ".#.", "...", ".#.", "..."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'(', {".#.", "#..", "#..", "#..", ".#."}},
    {')', {".#.", "..#", "..#", "..#", ".#."}},
    {' ', {"...", "...", "...", "...", "..."}},
};

const LabelGlyph* FindLabel(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (const LabelGlyph& g : LabelGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Folds the German letters of the picture names to plain capitals for the
// labels; other bytes of a UTF-8 sequence are dropped.
std::string FoldForLabel(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0xC3 && i + 1 < s.size()) {
      unsigned char d = static_cast<unsigned char>(s[++i]);
      if (d == 0xB6 || d == 0x96) out += 'O';
      else if (d == 0xA4 || d == 0x84) out += 'A';
      else if (d == 0xBC || d == 0x9C) out += 'U';
      else if (d == 0x9F) out += "SS";
      continue;
    }
    if (c < 0x80) out += char(c);
  }
  return out;
}

// The bold title capitals, 8 cells wide (the I 5) and 10 high, strokes
// three cells thick.
const std::map<char, std::vector<std::string>>& TitleGlyphs() {
  static const std::map<char, std::vector<std::string>> glyphs = {
      {'Z', {"########", "########", ".....###", "....###.", "...###..", "..###...", ".###....", "###.....", "########", "########"}},
      {'O', {".######.", "########", "###..###", "###..###", "###..###", "###..###", "###..###", "###..###", "########", ".######."}},
      {'R', {"#######.", "########", "###..###", "###..###", "########", "#######.", "###.###.", "###..###", "###..###", "###..###"}},
      {'B', {"#######.", "########", "###..###", "###..###", "#######.", "########", "###..###", "###..###", "########", "#######."}},
      {'L', {"###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "########", "########"}},
      {'I', {"#####", "#####", ".###.", ".###.", ".###.", ".###.", ".###.", ".###.", "#####", "#####"}},
      {'X', {"###..###", "###..###", ".######.", "..####..", "..####..", "..####..", "..####..", ".######.", "###..###", "###..###"}},
  };
  return glyphs;
}

const std::map<char, std::vector<std::string>>& BlockGlyphs() {
  static const std::map<char, std::vector<std::string>> glyphs = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
      {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
      {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
      {'i', {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}},
      {'l', {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
      {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
      {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
      {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
  };
  return glyphs;
}

}  // namespace

const std::vector<std::string>* TitleGlyph(char c) {
  auto it = TitleGlyphs().find(c);
  return it == TitleGlyphs().end() ? nullptr : &it->second;
}

const std::vector<std::string>* BlockGlyph(char c) {
  auto it = BlockGlyphs().find(c);
  return it == BlockGlyphs().end() ? nullptr : &it->second;
}

int DrawLabel(Picture& p, int x, int y, const std::string& text, Rgb colour, int scale) {
  int pen = x;
  for (char c : FoldForLabel(text)) {
    const LabelGlyph* g = FindLabel(c);
    if (!g) g = FindLabel('-');
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (g->rows[row][col] == '#') p.Fill(pen + col * scale, y + row * scale, pen + (col + 1) * scale, y + (row + 1) * scale, colour);
    pen += 4 * scale;
  }
  return pen - x;
}

int LabelWidth(const std::string& text, int scale) { return int(FoldForLabel(text).size()) * 4 * scale; }

bool BdfFont::Load(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  if (!f) {
    error = "cannot read font " + path;
    return false;
  }
  try {
    face_ = ParseBdf(text.str());
  } catch (const std::runtime_error& e) {
    error = path + ": " + e.what();
    return false;
  }
  return true;
}

int BdfFont::Draw(Picture& p, int x, int y, const std::string& utf8, Rgb colour) const {
  int pen = x;
  for (std::size_t i = 0; i < utf8.size();) {
    const BdfGlyph* g = face_.Find(NextCodePoint(utf8, i));
    if (!g) continue;
    for (int row = 0; row < g->Height; ++row)
      for (int col = 0; col < g->Width; ++col)
        if (g->Ink[std::size_t(row * g->Width + col)]) p.Set(pen + g->Left + col, y + g->Top + row, colour);
    pen += g->Advance;
  }
  return pen - x;
}

int BdfFont::Width(const std::string& utf8) const {
  int w = 0;
  for (std::size_t i = 0; i < utf8.size();)
    if (const BdfGlyph* g = face_.Find(NextCodePoint(utf8, i))) w += g->Advance;
  return w;
}

}  // namespace art
