// The painter's brushes shared by the backdrops: dithered runs of colour,
// shaded balls of leaves and cloud, brick walls lit from one side, and
// integer distances and angles so that every machine paints alike.
#pragma once

#include <vector>

#include "picture.h"

namespace art {

// A colour from a run of stops at t (0..256), dithered between the two
// stops it falls between.
Rgb Ramp(const std::vector<Rgb>& stops, int t, int x, int y);
// A sky: the run of stops from y0 down to y1, across the whole picture.
void SkyRamp(Picture& p, int y0, int y1, const std::vector<Rgb>& stops);
// Brightens or darkens a colour by a signed amount on all channels.
Rgb Lift(Rgb c, int d);
// Distances in whole pixels: the integer square root, rounded to nearest.
int Isqrt(int v);
// The direction of (dx, dy) as a "diamond angle": 0 along +x, rising
// clockwise (y grows downward) to 4 * steps for a full turn.
int DiamondAngle(int dx, int dy, int steps);
// A filled, shaded ball of leaves or cloud of radius r, lit from (lx, ly).
void Ball(Picture& p, int cx, int cy, int r, Rgb dark, Rgb mid, Rgb light, int lx, int ly, Dice& dice);
// A wall of bricks between x0..x1 and y0..y1, each brick its own tone,
// lit from the left by light0.
void StoneWall(Picture& p, int x0, int y0, int x1, int y1, int brickW, int brickH, Rgb base, int light0, Dice& dice);

}  // namespace art
