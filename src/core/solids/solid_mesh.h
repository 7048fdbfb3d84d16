// The triangle mesh every solid builder returns: shared vertices, outward-facing triangles
// and the feature lines the 3D view draws.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/enums.h"
#include "core/solids/triangulate.h"

namespace cw {

using Vertex3 = std::array<double, 3>;  // x, y, z in millimetres

struct SolidEdge {
  std::vector<std::uint32_t> ids;  // vertex indices in order
  bool closed = false;             // the line returns to its first vertex
};

// How the tooth form turns with height: an angle for wheels, a shift along x for racks.
struct SolidTwist {
  HelixForm form = HelixForm::Spur;
  double rate = 0;     // radians (wheels) or millimetres (racks) per millimetre of z
  double halfGap = 0;  // double helical: half the groove width, untwisted inside it

  double at(double z) const;
};

struct SolidMesh {
  std::vector<Vertex3> positions;
  std::vector<TriangleIndices> triangles;  // counter-clockwise seen from outside
  std::vector<SolidEdge> edges;
  // Extrusions: the twist law and form built, and the groove width (0 when none).
  SolidTwist twist;
  HelixForm form = HelixForm::Spur;
  double gap = 0;
  // Sprockets and chain links: the lowest and highest z, hub included.
  double z0 = 0;
  double z1 = 0;
  // Belt strips: the back's and the tooth tips' heights.
  double y0 = 0;
  double y1 = 0;

  double twistAt(double z) const { return twist.at(z); }
  bool empty() const { return triangles.empty(); }
};

// The tolerance a builder works at: 0.01 mm when none is given, never below 0.0001 mm.
double solidTolerance(double tol);

}  // namespace cw
