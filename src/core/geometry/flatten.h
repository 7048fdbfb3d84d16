// Turning Bézier chains back into polylines: adaptive flattening for files and solids,
// uniform sampling for screen guides.
#pragma once

#include <span>
#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// A closed polygon within `tol` mm of the chain (depth-capped subdivision), without a
// repeated closing point; its first vertex is the end of the first Bézier.
std::vector<Point> flattenBeziers(std::span<const Bezier> chain, double tol);

// About how many points flattenBeziers gives for the chain at `tol`, without making them: the
// same subdivision run exactly for a few levels, then each piece still too far from its
// chord counted as the halvings a parabola would take (its control points come a quarter
// closer to the chord with each), within the same depth cap. Costs at most 31 steps a Bézier.
double flattenedPointCount(std::span<const Bezier> chain, double tol);

// A polyline with uniform parameter steps per Bézier, start included and end left to the
// next Bézier.
std::vector<Point> sampleBeziers(std::span<const Bezier> chain, double tol = 0.002);

}  // namespace cw
