#pragma once

#include <cstdint>
#include <vector>

// The screen picture: the 320 x 200 surface brought to OutW x OutH pixels
// with sharp pixels. It is what a whole-factor nearest-neighbour upscale
// followed by a linear stretch to the output size gives, worked out per
// column and per row: inside a game pixel the colour is copied, and only the
// one screen column (or row) that straddles two game pixels mixes them.
struct SharpScaler {
  struct Step {
    std::uint16_t From, To;  // the two game columns (or rows) mixed
    std::uint16_t Weight;    // of To, 0 to 255 (0: From alone)
  };
  // Screen rows Y0 <= y < Y1 that the last Scale wrote.
  struct Band {
    int Y0, Y1;
  };
  int OutW = 0, OutH = 0;
  std::vector<Step> Columns, Rows;
  std::vector<int> MixedColumns;         // the screen columns that mix two game columns
  std::vector<std::uint32_t> Last;       // the game surface as last scaled
  std::vector<std::uint32_t> Stretched;  // its 200 rows, each stretched to OutW
  bool Whole = true;                     // the next Scale writes every screen row
  std::vector<Band> Bands;

  void Resize(int outW, int outH);
  // Writes the screen rows (OutW XRGB8888 pixels each, rows pitch bytes
  // apart in out) that show game rows changed since the last Scale, or all
  // of them after Resize or with Whole set; Bands tells which.
  void Scale(const std::uint32_t* surface, std::uint32_t* out, int pitch);
  void StretchRow(const std::uint32_t* row, std::uint32_t* out) const;
};

// Where the picture goes in a window of w x h: centred, as large as fits at
// the shape asked for (320 x 240 with the 4:3 aspect, else 320 x 200),
// letterboxed.
struct PictureRect {
  int X, Y, W, H;
};
PictureRect FitPicture(int windowW, int windowH, bool aspect);
