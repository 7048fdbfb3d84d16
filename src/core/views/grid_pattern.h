// The stage grid: spacing chosen from the zoom and the unit system, and the pattern drawn
// from it.
#pragma once

#include "core/model/enums.h"
#include "core/views/scene_tree.h"

namespace cw {

struct GridSpacing {
  double major = 10;  // G, millimetres
  int subdivisions = 4;
  bool operator==(const GridSpacing&) const = default;
};

// Metric: powers of ten of millimetres; imperial: an inch times powers of 12 upwards and
// halvings downwards; subdivided in 10 (metric) or 8 (imperial) when a major square is wider
// than 40 pixels, else in 4.
GridSpacing gridSpacing(double q, UnitSystem units);

// Replaces the pattern's content: a square of side G with the major lines along two
// edges and the mid and minor lines inside.
void buildGridPattern(SceneNode& pattern, const GridSpacing& spacing);

}  // namespace cw
