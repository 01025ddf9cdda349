// The canvas fonts: the game's proportional 8-point face for every line of
// text it writes, and a tiny face for the bonus points of size -2. Both are
// bitmap fonts kept as BDF text in assets/fonts/ and embedded in the program.
#pragma once

#include <string_view>

#include "formats/bdf.h"
#include "platform/surface.h"  // Pixel, Surface

class BitmapFont {
 public:
  // Parses BDF text; throws std::runtime_error naming the line on malformed input (never crashes, never reads out of bounds).
  static BitmapFont FromBdf(std::string_view bdfText);
  int LineHeight() const;                       // height of a text cell in pixels
  int TextWidth(std::string_view utf8) const;   // advance of the whole text
  // Draws the text with the top-left corner of its first character cell at (x, y): only glyph pixels, in the colour, clipped by the surface.
  void Draw(Surface& s, int x, int y, std::string_view utf8, Pixel colour) const;

 private:
  // The glyph that the code point draws with: its own, else the font's
  // default glyph, else none (nullptr: the character is skipped).
  const BdfGlyph* GlyphFor(char32_t code) const;

  BdfFont face_;
};

// The canvas fonts, parsed once from the embedded assets: -2 gives the tiny font, every other size the 8-point font.
const BitmapFont& CanvasFont(int points);
