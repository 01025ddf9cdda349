#include "platform/font.h"

#include "platform/embedded.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

BitmapFont BitmapFont::FromBdf(std::string_view bdfText) {
  BitmapFont font;
  font.face_ = ParseBdf(bdfText);
  return font;
}

int BitmapFont::LineHeight() const { return face_.Ascent + face_.Descent; }

const BdfGlyph* BitmapFont::GlyphFor(char32_t code) const {
  if (const BdfGlyph* glyph = face_.Find(code)) return glyph;
  return face_.DefaultGlyph >= 0 ? &face_.Glyphs[static_cast<std::size_t>(face_.DefaultGlyph)] : nullptr;
}

int BitmapFont::TextWidth(std::string_view utf8) const {
  long long width = 0;
  for (std::size_t pos = 0; pos < utf8.size();)
    if (const BdfGlyph* glyph = GlyphFor(NextCodePoint(utf8, pos))) width += glyph->Advance;
  return static_cast<int>(std::clamp<long long>(width, INT_MIN, INT_MAX));
}

void BitmapFont::Draw(Surface& s, int x, int y, std::string_view utf8, Pixel colour) const {
  // The pen runs in 64 bits so that text placed far off the surface cannot
  // overflow; glyphs wholly outside are skipped.
  long long penX = x;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const BdfGlyph* glyph = GlyphFor(NextCodePoint(utf8, pos));
    if (!glyph) continue;
    const long long left = penX + glyph->Left, top = static_cast<long long>(y) + glyph->Top;
    penX += glyph->Advance;
    if (left >= Surface::Width || top >= Surface::Height || left + glyph->Width <= 0 || top + glyph->Height <= 0)
      continue;
    for (int row = 0; row < glyph->Height; ++row)
      for (int col = 0; col < glyph->Width; ++col)
        if (glyph->Ink[static_cast<std::size_t>(row) * glyph->Width + col])
          s.Set(static_cast<int>(left + col), static_cast<int>(top + row), colour);
  }
}

namespace {

BitmapFont LoadEmbeddedFont(std::string_view name) {
  const auto bytes = FindEmbedded(name);
  if (!bytes) throw std::runtime_error("the program lacks its font " + std::string(name));
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  try {
    return BitmapFont::FromBdf(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(name) + ": " + e.what());
  }
}

}  // namespace

const BitmapFont& CanvasFont(int points) {
  // Size -2 is the bonus points' size: the tiny digits. Every other size the
  // game asks for is drawn with the one 8-point face.
  static const BitmapFont canvas = LoadEmbeddedFont("fonts/canvas8.bdf");
  static const BitmapFont tiny = LoadEmbeddedFont("fonts/tiny.bdf");
  return points == -2 ? tiny : canvas;
}
