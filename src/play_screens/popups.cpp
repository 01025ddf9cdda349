// The pop-ups: the points of a bonus item over the bonus cell, and the
// points of an eaten ghost where the hero stood.
#include <string>

#include "core/game.h"
#include "play_screens/play_screens.h"

namespace {

struct Marker {
  int Points;
  int Image;  // in DXImageList1, 10 x 10, transparent in white
};
constexpr Marker Markers[] = {
    {200, 83},   // 200points.bmp
    {400, 84},   // 400points.bmp
    {800, 82},   // 800points.bmp
    {1600, 85},  // 1600points.bmp
};

}  // namespace

void DrawPointsText(Game& g) {
  // The tiny size stays on the canvas for whatever text comes next without
  // a size of its own.
  g.DXDraw1.SetFontSize(-2);
  g.DXDraw1.SetFontColor(clWhite);
  g.DXDraw1.SetBrushStyle(BrushStyle::Clear);
  g.DXDraw1.DrawText(145, 90, std::to_string(g.PointsShown));
  g.DXDraw1.ReleaseCanvas();
}

void DrawEatenMarker(Game& g) {
  for (const Marker& m : Markers)
    if (g.EatenPoints == m.Points) g.DXDraw1.DrawImage(g.DXImageList1, m.Image, g.EatenMarkX, g.EatenMarkY);
}
