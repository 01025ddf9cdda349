// Bringing the 320 x 200 surface to the screen with sharp pixels: the
// picture a whole-factor nearest-neighbour upscale and a linear stretch
// would give, in one pass, without the intermediate picture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/sdl_scale.h"
#include "platform/surface.h"

namespace {

// For n screen columns (or rows) showing `game` game pixels: which game
// pixels each one shows, and how much of the second. The upscale factor is
// the smallest whole one that reaches the screen size, so the linear step
// only ever shrinks, and at most one screen column per game pixel is mixed.
std::vector<SharpScaler::Step> Steps(int n, int game, int factor) {
  std::vector<SharpScaler::Step> steps(static_cast<std::size_t>(n));
  const int last = game * factor - 1;
  for (int x = 0; x < n; ++x) {
    // The centre of screen column x in the upscaled picture's coordinates,
    // less half a pixel: where the linear stretch samples it.
    const double u = (x + 0.5) * game * factor / n - 0.5;
    int i0 = static_cast<int>(std::floor(u));
    double f = u - i0;
    if (i0 < 0) i0 = 0, f = 0.0;
    const int i1 = std::min(i0 + 1, last);
    i0 = std::min(i0, last);
    SharpScaler::Step& s = steps[static_cast<std::size_t>(x)];
    s.From = static_cast<std::uint16_t>(i0 / factor);
    s.To = static_cast<std::uint16_t>(i1 / factor);
    s.Weight = s.From == s.To ? 0 : static_cast<std::uint16_t>(std::lround(f * 256.0));
    if (s.Weight == 0) s.To = s.From;
    if (s.Weight == 256) s.From = s.To, s.Weight = 0;
  }
  return steps;
}

// a and b mixed, w/256 of b; the three colour bytes at once, two at a time.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return rb | g;
}

}  // namespace

void SharpScaler::Resize(int outW, int outH) {
  OutW = std::max(outW, 1);
  OutH = std::max(outH, 1);
  const int factor = std::max({1, (OutW + Surface::Width - 1) / Surface::Width,
                               (OutH + Surface::Height - 1) / Surface::Height});
  Columns = Steps(OutW, Surface::Width, factor);
  Rows = Steps(OutH, Surface::Height, factor);
  MixedColumns.clear();
  for (int x = 0; x < OutW; ++x)
    if (Columns[x].Weight > 0) MixedColumns.push_back(x);
  Stretched.assign(static_cast<std::size_t>(OutW) * Surface::Height, 0);
  Last.assign(static_cast<std::size_t>(Surface::Width) * Surface::Height, 0);
  Whole = true;
}

void SharpScaler::StretchRow(const std::uint32_t* row, std::uint32_t* out) const {
  // Every screen column copies its game pixel; then the few that straddle
  // two game pixels are mixed. Two plain loops run faster than one with a test.
  const Step* columns = Columns.data();
  for (int x = 0; x < OutW; ++x) out[x] = row[columns[x].From];
  for (int x : MixedColumns) out[x] = Mix(row[columns[x].From], row[columns[x].To], columns[x].Weight);
}

void SharpScaler::Scale(const std::uint32_t* surface, std::uint32_t* out, int pitch) {
  // The game draws little between two frames: only the game rows that
  // changed since the last frame are stretched anew (Stretched always holds
  // the stretch of Last), and only the screen rows that show them are written.
  bool changed[Surface::Height];
  const std::size_t gameRowBytes = Surface::Width * sizeof(std::uint32_t);
  for (int r = 0; r < Surface::Height; ++r) {
    const std::uint32_t* row = surface + r * Surface::Width;
    std::uint32_t* last = &Last[static_cast<std::size_t>(r) * Surface::Width];
    changed[r] = Whole || std::memcmp(row, last, gameRowBytes) != 0;
    if (!changed[r]) continue;
    std::memcpy(last, row, gameRowBytes);
    StretchRow(row, &Stretched[static_cast<std::size_t>(r) * OutW]);
  }
  Whole = false;

  Bands.clear();
  const std::size_t rowBytes = static_cast<std::size_t>(OutW) * sizeof(std::uint32_t);
  auto* dst = reinterpret_cast<std::uint8_t*>(out);
  for (int y = 0; y < OutH; ++y, dst += pitch) {
    const Step& s = Rows[y];
    if (!changed[s.From] && !changed[s.To]) continue;
    if (!Bands.empty() && Bands.back().Y1 == y)
      ++Bands.back().Y1;
    else
      Bands.push_back({y, y + 1});
    const std::uint32_t* a = &Stretched[static_cast<std::size_t>(s.From) * OutW];
    if (s.Weight == 0) {
      std::memcpy(dst, a, rowBytes);
    } else {
      const std::uint32_t* b = &Stretched[static_cast<std::size_t>(s.To) * OutW];
      auto* d = reinterpret_cast<std::uint32_t*>(dst);
      for (int x = 0; x < OutW; ++x) d[x] = Mix(a[x], b[x], s.Weight);
    }
  }
}

PictureRect FitPicture(int windowW, int windowH, bool aspect) {
  const int shapeW = Surface::Width, shapeH = aspect ? 240 : Surface::Height;
  // As large as fits: whichever side of the window is the tighter one decides.
  int w = windowW, h = windowH;
  if (static_cast<long long>(windowW) * shapeH > static_cast<long long>(windowH) * shapeW)
    w = static_cast<int>((static_cast<long long>(windowH) * shapeW + shapeH / 2) / shapeH);
  else
    h = static_cast<int>((static_cast<long long>(windowW) * shapeH + shapeW / 2) / shapeW);
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}
