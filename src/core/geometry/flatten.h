// Turning Bézier chains back into polylines: adaptive flattening for files and solids,
// uniform sampling for screen guides.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// A closed polygon within `tol` mm of the chain (depth-capped subdivision), without a
// repeated closing point; its first vertex is the end of the first Bézier.
std::vector<Point> flattenBeziers(std::span<const Bezier> chain, double tol);

// How many points flattenBeziers gives at most, without making them.
std::size_t flattenedPointCount(std::span<const Bezier> chain, double tol);

// A polyline with uniform parameter steps per Bézier, start included and end left to the
// next Bézier.
std::vector<Point> sampleBeziers(std::span<const Bezier> chain, double tol = 0.002);

}  // namespace cw
