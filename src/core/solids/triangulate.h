// Triangulation of a flat polygon with holes by ear clipping (z-order hashed above 80
// vertices), for the caps and faces of the solids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cw {

using TriangleIndices = std::array<std::uint32_t, 3>;

// `coords` holds x, y pairs: the outer boundary first, then each hole; `holeStarts` the
// vertex index where each hole begins, ascending. Returns vertex index triples, each turning
// counter-clockwise (y up) whatever the boundary's own direction. Duplicate and collinear
// boundary points are skipped, so a triangle never has zero area from them; non-finite
// input gives no triangles.
std::vector<TriangleIndices> triangulatePolygon(const std::vector<double>& coords,
                                                const std::vector<std::size_t>& holeStarts);

}  // namespace cw
