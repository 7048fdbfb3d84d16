// Screen text images turned into pixels the way the status band paints them, for measuring
// how well glyphs keep apart at one pixel per font unit. Also drawn by the font specimen.
#pragma once

#include <vector>

#include "core/views/stroke_font.h"

namespace cw::raster {

// How much of each pixel the ink covers, 0 … 1, row by row.
struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<double> cells;

  // 0 outside the image.
  double at(int x, int y) const;
};

// The image's path stroked at its line width with square caps at each stroke's ends and
// miter joins (beyond a miter of twice the line width, bevels), on a canvas of the image's
// size. A pixel's coverage is the share of a 16 × 16 grid of sample points inside the
// stroke outline.
Coverage rasterise(const ScreenTextImage& image);

// Pixels, over the larger of the two extents, whose coverages differ by more than `by`.
int differingPixels(const Coverage& a, const Coverage& b, double by = 0.5);

}  // namespace cw::raster
