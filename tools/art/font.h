// Lettering: the generator's own label font for the contact sheet, the 5x7
// block letters of the title and the game-over words, and the game's canvas
// font read from its BDF file for the menu boxes.
#pragma once

#include <string>
#include <vector>

#include "formats/bdf.h"
#include "picture.h"

namespace art {

// The 5x7 block letters: rows of '#' and '.', or nullptr for a letter the
// set does not have. Holds A-Z, the lower-case letters of the title, digits.
const std::vector<std::string>* BlockGlyph(char c);
// The bold capitals of the title, Z O R B L I X, 10 cells high.
const std::vector<std::string>* TitleGlyph(char c);

// The contact sheet's 3x5 label font (capitals, digits, a few signs), drawn
// at a whole scale. Returns the width drawn.
int DrawLabel(Picture& p, int x, int y, const std::string& text, Rgb colour, int scale);
int LabelWidth(const std::string& text, int scale);

// The game's canvas font, read from its BDF file, drawing as the game's
// canvas does.
class BdfFont {
 public:
  // Reads the file; returns false with a message in error on failure.
  bool Load(const std::string& path, std::string& error);
  // Draws UTF-8 text with the top-left corner of its first character cell
  // at (x, y). Returns the width drawn.
  int Draw(Picture& p, int x, int y, const std::string& utf8, Rgb colour) const;
  int Width(const std::string& utf8) const;
  int Ascent() const { return face_.Ascent; }
  int Descent() const { return face_.Descent; }

 private:
  ::BdfFont face_;
};

}  // namespace art
