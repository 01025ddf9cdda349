// Bitmap fonts kept as BDF text: the game's canvas fonts, which the art
// generator also letters the menu boxes with.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct BdfGlyph {
  char32_t Code = 0;
  int Advance = 0;            // pen movement to the next character, pixels
  int Width = 0, Height = 0;  // the glyph's bitmap box
  int Left = 0;               // box's left edge right of the pen
  int Top = 0;                // box's top row below the text cell's top
  std::vector<bool> Ink;      // Width * Height, row by row, top row first
};

struct BdfFont {
  int Ascent = 0;                // cell rows above the baseline
  int Descent = 0;               // cell rows below it
  std::vector<BdfGlyph> Glyphs;  // sorted by code point
  int DefaultGlyph = -1;         // index into Glyphs, -1 when the font has none

  // The glyph of exactly this code point, or nullptr.
  const BdfGlyph* Find(char32_t code) const;
};

// Parses BDF text; throws std::runtime_error naming the line on malformed
// input (never crashes, never reads out of bounds).
BdfFont ParseBdf(std::string_view bdfText);

// Decodes one character of UTF-8 at text[pos] and moves pos past it. A
// malformed sequence gives U+FFFD and moves past its longest valid start,
// at least one byte, so that bad text never stalls or overruns.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
