/*
 * Draws a compiled level as a bitmap and also prints its codes as text. The picture is built at
 * 320 x 200 in a flat pixel buffer, and only the last step enlarges it. Wall pieces are first
 * gathered as masks in one wall map for the whole picture; fill and rim are coloured from that map
 * afterwards, so pieces that meet show no rim between them. Pellets, tunnel mouths and the grey
 * status area are painted over that.
 */
#include "level_preview.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/bmp.h"
#include "wall_pieces.h"

namespace levelc {

namespace {

constexpr int Width = 320, Height = 200, Cell = 10;

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb Black{0, 0, 0}, Red{255, 0, 0}, Blue{0, 0, 255}, White{255, 255, 255},
    PelletBlue{64, 128, 255}, Green{0, 200, 0}, Grey{64, 64, 64};

// The 10 x 10 mask of one piece: the parts of the cell its picture covers.
using Mask = std::array<std::array<bool, Cell>, Cell>;

// Both ends of each range are included, and they must lie within 0 to 9.
void Fill(Mask& m, int row0, int row1, int col0, int col1) {
  for (int y = row0; y <= row1; ++y)
    for (int x = col0; x <= col1; ++x) m[y][x] = true;
}

Mask PieceMask(const WallPiece& p) {
  Mask m{};
  const Span& right = p.edge[EdgeRight];
  const Span& left = p.edge[EdgeLeft];
  const Span& up = p.edge[EdgeUp];
  const Span& down = p.edge[EdgeDown];
  switch (p.kind) {
    case PieceKind::Block: {
      // The block's corner cell: everything from its two outer rims inwards.
      int x0 = left.open() ? 0 : 1, x1 = right.open() ? 9 : 8;
      // A shut side stops one pixel short of the cell's edge. Code 10 opens right and down, so it
      // fills pixels 1 to 9 both ways and loses pixel (1, 1).
      int y0 = up.open() ? 0 : 1, y1 = down.open() ? 9 : 8;
      Fill(m, y0, y1, x0, x1);
      m[up.open() ? y1 : y0][left.open() ? x1 : x0] = false;  // rounded outer corner
      break;
    }
    case PieceKind::Thick:
      Fill(m, 1, 8, 1, 8);
      if (right.open()) Fill(m, 1, 8, 8, 9);
      if (left.open()) Fill(m, 1, 8, 0, 1);
      if (up.open()) Fill(m, 0, 1, 1, 8);
      if (down.open()) Fill(m, 8, 9, 1, 8);
      break;
    case PieceKind::Thin:
    case PieceKind::Joint: {
      // One span serves both directions of an arm, so a thin piece or joint open on opposite sides
      // needs equal spans there.
      const Span& across = left.open() ? left : right;
      const Span& upDown = up.open() ? up : down;
      bool hasAcross = across.open(), hasUpDown = upDown.open();
      // Each arm runs from its edge to the far side of the other arm.
      if (hasAcross) {
        // Code 18 has span 5 to 8 on the right and below: its across arm covers columns 5 to 9,
        // its down arm rows 5 to 9, and they overlap in a closed corner.
        int x0 = left.open() ? 0 : (hasUpDown ? upDown.from : 0);
        int x1 = right.open() ? 9 : (hasUpDown ? upDown.to : 9);
        Fill(m, across.from, across.to, x0, x1);
      }
      if (hasUpDown) {
        int y0 = up.open() ? 0 : (hasAcross ? across.from : 0);
        int y1 = down.open() ? 9 : (hasAcross ? across.to : 9);
        Fill(m, y0, y1, upDown.from, upDown.to);
      }
      break;
    }
  }
  return m;
}

}  // namespace

void WritePreview(const LevelCodes& codes, int scale, const std::filesystem::path& file) {
  std::vector<Rgb> px(Width * Height, Black);
  std::vector<bool> wall(Width * Height, false);
  for (int r = 1; r <= MapRows; ++r)
    for (int c = 1; c <= FieldCols; ++c) {
      // Null for pellets, empty cells, tunnel mouths and hidden walls, which therefore add nothing
      // to the wall map.
      const WallPiece* piece = FindWallPiece(codes[r - 1][c - 1]);
      if (!piece || r > 19) continue;  // the game draws rows 1-19, columns 1-31
      Mask m = PieceMask(*piece);
      for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x)
          if (m[y][x]) wall[(r * Cell - Cell + y) * Width + c * Cell - Cell + x] = true;
    }
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      if (!wall[y * Width + x]) continue;
      bool edge = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy;
        // The bounds tests come first so that the wall lookup never leaves the buffer; a wall
        // pixel at the picture's border counts as rim.
        edge |= nx < 0 || ny < 0 || nx >= Width || ny >= Height || !wall[ny * Width + nx];
      }
      px[y * Width + x] = edge ? Blue : Red;
    }
  for (int r = 1; r <= FieldRows; ++r)
    for (int c = 1; c <= MapCols; ++c) {
      int code = codes[r - 1][c - 1], x0 = c * Cell - Cell, y0 = r * Cell - Cell;
      auto dot = [&](int from, int to, Rgb colour) {
        for (int y = from; y <= to; ++y)
          for (int x = from; x <= to; ++x) px[(y0 + y) * Width + x0 + x] = colour;
      };
      if (code == CodePellet) dot(4, 5, White);
      if (code == CodePowerPellet) dot(2, 7, PelletBlue);
      if (code == CodeTunnelLeft || code == CodeTunnelRight) dot(3, 6, Green);
      if (code == CodeHiddenWall && c <= FieldCols) px[(y0 + 5) * Width + x0 + 5] = Grey;
    }
  // Wall pixels of row 19 stay visible here, since only pixels outside walls turn grey.
  for (int y = 180; y < Height; ++y)  // where the status line goes
    for (int x = 0; x < Width; ++x)
      if (!wall[y * Width + x]) px[y * Width + x] = Grey;

  Image image;
  image.Width = Width * scale;
  image.Height = Height * scale;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      // Integer division repeats each pixel: at scale 3, output columns 0 to 2 all read column 0.
      const Rgb p = px[(y / scale) * Width + x / scale];
      image.Pixels.push_back((std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b);
    }
  std::string error;
  if (!WriteBmp(file.string(), image, error)) throw MapError(error);
}

std::string CodeDump(const LevelCodes& codes) {
  std::string text;
  char buf[8];
  for (const auto& row : codes) {
    for (int code : row) {
      std::snprintf(buf, sizeof buf, "%4d", code);
      text += buf;
    }
    text += '\n';
  }
  return text;
}

}  // namespace levelc
