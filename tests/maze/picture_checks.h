// Checks of what was drawn that hold with any art: the expected picture is
// made from the image list's own pictures, drawn the way the surface draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/surface.h"

// `s` with the picture drawn on it at (x, y).
inline Surface WithPicture(Surface s, const Picture& picture, int x, int y) {
  s.Blit(picture, x, y);
  return s;
}

// The pixels x1 <= x < x2, y1 <= y < y2 of two surfaces are equal.
inline testing::AssertionResult SameBox(const Surface& actual, const Surface& expected, int x1, int y1, int x2,
                                        int y2) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (actual.At(x, y) != expected.At(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "first difference at (%d, %d): %06x, expected %06x", x, y,
                      static_cast<unsigned>(actual.At(x, y)), static_cast<unsigned>(expected.At(x, y)));
        return testing::AssertionFailure() << text;
      }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult SameSurface(const Surface& actual, const Surface& expected) {
  return SameBox(actual, expected, 0, 0, Surface::Width, Surface::Height);
}

// A colour no picture uses, to see what a routine leaves untouched.
constexpr Pixel Untouched = Rgb(1, 2, 3);

inline Surface UntouchedSurface() {
  Surface s;
  s.Fill(Untouched);
  return s;
}
