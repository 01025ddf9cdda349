#include "font.hpp"

#include <fstream>
#include <sstream>

namespace art {

namespace {

// The label font: 3 columns by 5 rows per character, row by row.
struct LabelGlyph {
  char c;
  const char* rows[5];
};
const LabelGlyph kLabelGlyphs[] = {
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
  for (const LabelGlyph& g : kLabelGlyphs)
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes one UTF-8 character at s[i], advancing i.
int NextCodepoint(const std::string& s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : 1;
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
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
  std::ifstream f(path);
  if (!f) {
    error = "cannot open font " + path;
    return false;
  }
  glyphs_.clear();
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  Glyph g;
  int encoding = -1;
  bool inBitmap = false;
  while (std::getline(f, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        if (int(g.bits.size()) != g.h) return fail("bitmap rows do not match BBX");
        if (encoding >= 0) glyphs_[encoding] = g;
        continue;
      }
      std::vector<bool> row(std::size_t(std::max(g.w, 0)), false);
      for (int col = 0; col < g.w; ++col) {
        const std::size_t digit = std::size_t(col / 4);
        if (digit >= key.size()) return fail("bitmap row too short");
        const int v = HexDigit(key[digit]);
        if (v < 0) return fail("bitmap row is not hexadecimal");
        row[std::size_t(col)] = (v >> (3 - col % 4)) & 1;
      }
      g.bits.push_back(row);
      continue;
    }
    try {
      if (key == "FONT_ASCENT") in >> ascent_;
      else if (key == "FONT_DESCENT") in >> descent_;
      else if (key == "STARTCHAR") {
        g = Glyph{};
        encoding = -1;
      } else if (key == "ENCODING") in >> encoding;
      else if (key == "DWIDTH") in >> g.advance;
      else if (key == "BBX") in >> g.w >> g.h >> g.xoff >> g.yoff;
      else if (key == "BITMAP") {
        if (g.w < 0 || g.h < 0 || g.w > 64 || g.h > 64) return fail("unreasonable BBX");
        inBitmap = true;
      }
    } catch (...) {
      return fail("cannot read line");
    }
    if (in.fail() && !in.eof()) return fail("bad number");
  }
  if (glyphs_.empty()) {
    error = path + ": no glyphs";
    return false;
  }
  return true;
}

int BdfFont::Draw(Picture& p, int x, int y, const std::string& utf8, Rgb colour) const {
  int pen = x;
  const int baseline = y + ascent_;
  for (std::size_t i = 0; i < utf8.size();) {
    auto it = glyphs_.find(NextCodepoint(utf8, i));
    if (it == glyphs_.end()) continue;
    const Glyph& g = it->second;
    for (int row = 0; row < g.h; ++row)
      for (int col = 0; col < g.w; ++col)
        if (g.bits[std::size_t(row)][std::size_t(col)]) p.Set(pen + g.xoff + col, baseline - g.yoff - g.h + row, colour);
    pen += g.advance;
  }
  return pen - x;
}

int BdfFont::Width(const std::string& utf8) const {
  int w = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    auto it = glyphs_.find(NextCodepoint(utf8, i));
    if (it != glyphs_.end()) w += it->second.advance;
  }
  return w;
}

}  // namespace art
