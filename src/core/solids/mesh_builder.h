// The pieces every solid is assembled from: vertex rings, bands between equal rings and
// flat faces triangulated with their holes.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"
#include "core/solids/solid_mesh.h"

namespace cw {

using VertexIds = std::vector<std::uint32_t>;

class MeshBuilder {
 public:
  SolidMesh mesh;

  std::uint32_t vertex(double x, double y, double z);
  // The points at height z (one height per point when `zs` is given).
  VertexIds ring(const std::vector<Point>& pts, double z);
  VertexIds ring(const std::vector<Point>& pts, const std::vector<double>& zs);
  // Two triangles per edge between equal rings, outward for the rings' own turn: material
  // on the left of the ring seen from +z.
  void band(const VertexIds& lower, const VertexIds& upper, bool closed = true);
  // A flat face bounded by `loops` (outer first, then holes), facing +z or −z, triangulated
  // in the xy plane of its vertices.
  void face(const std::vector<VertexIds>& loops, bool up);
  // A closed straight prism of a counter-clockwise polygon from z0 to z1.
  void prism(const std::vector<Point>& pts, double z0, double z1);
  void edge(VertexIds ids, bool closed) { mesh.edges.push_back({std::move(ids), closed}); }
};

// A closed polygon of `tol`-flattened Béziers with repeated points dropped, turned
// counter-clockwise (or clockwise); empty when fewer than three points or no area remain.
std::vector<Point> flatLoop(const std::vector<Bezier>& loop, double tol, bool counterClockwise);

// About how many points flatLoop gives for the loop at `tol` (flattenedPointCount).
double loopPointEstimate(const std::vector<Bezier>& loop, double tol);

// The triangles `face` makes of loops of `points` vertices in all, `holes` of them holes
// (ear clipping of a polygon with bridged holes).
inline double faceTriangleCount(double points, double holes) { return points + 2 * holes - 2; }

// The nearest and farthest a loop's Bézier end points come to the origin.
struct RadiusRange {
  double lo = 0;
  double hi = 0;
};
RadiusRange endPointRadii(const std::vector<Bezier>& loop);

// A circle of radius r about c with `count` points, counter-clockwise.
std::vector<Point> circlePoints(double r, int count, Point c = {});

// Points a circle of radius r needs so no chord strays more than tol from it, within
// [least, most].
int circlePointCount(double r, double tol, int least, int most);

// Where the outline turns by more than 20°: the indices of its corners.
std::vector<std::size_t> cornerIndices(const std::vector<Point>& pts);

double signedArea(const std::vector<Point>& pts);

}  // namespace cw
