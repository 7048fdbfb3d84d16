// Checks a solid's mesh the way a slicer would: every edge shared by exactly two triangles
// in opposite directions, no triangle without area, and the enclosed volume.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/bezier.h"
#include "core/geometry/flatten.h"
#include "core/solids/solid_mesh.h"

namespace cw::testing {

// A full circle as one closed cubic chain about (cx, cy).
inline std::vector<Bezier> circleLoop(double r, double cx = 0, double cy = 0) {
  return transformedChain(cubicArc(r, 0, 2 * kPi), Transform::translation(cx, cy));
}

// The area a closed chain encloses, from its outline flattened to `tol`.
inline double loopArea(const std::vector<Bezier>& loop, double tol) {
  const std::vector<Point> p = flattenBeziers(loop, tol);
  double sum = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) sum += cross(p[j], p[i]);
  return std::abs(sum) / 2;
}

inline double triangleArea3(const SolidMesh& m, const TriangleIndices& t) {
  const Vertex3 &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
  const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
  const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

// The volume enclosed, by the divergence theorem: positive when the triangles face out.
inline double signedVolume(const SolidMesh& m) {
  double v = 0;
  for (const TriangleIndices& t : m.triangles) {
    const Vertex3 &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
    v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return v / 6;
}

// Empty when every triangle keeps an area of at least `relative` times the square of the
// part's size (its bounding box diagonal) and three distinct corners once written as the
// single-precision numbers of an STL file; else the first that does not.
inline std::string thinTriangleProblem(const SolidMesh& m, double relative = 1e-10) {
  if (m.positions.empty()) return {};
  Vertex3 lo = m.positions[0], hi = lo;
  for (const Vertex3& v : m.positions)
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
  const double size2 = (hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                       (hi[2] - lo[2]) * (hi[2] - lo[2]);
  auto sameAsFloat = [&](std::uint32_t a, std::uint32_t b) {
    for (int k = 0; k < 3; ++k)
      if (static_cast<float>(m.positions[a][k]) != static_cast<float>(m.positions[b][k]))
        return false;
    return true;
  };
  for (std::size_t i = 0; i < m.triangles.size(); ++i) {
    const TriangleIndices& t = m.triangles[i];
    const Vertex3& a = m.positions[t[0]];
    const std::string where = "triangle " + std::to_string(i) + " at (" + std::to_string(a[0]) +
                              ", " + std::to_string(a[1]) + ", " + std::to_string(a[2]) + ")";
    if (!(triangleArea3(m, t) >= relative * size2)) return where + " has no area";
    if (sameAsFloat(t[0], t[1]) || sameAsFloat(t[1], t[2]) || sameAsFloat(t[0], t[2]))
      return where + " loses a corner in single precision";
  }
  return {};
}

// Empty when the mesh is a closed, consistently oriented 2-manifold surface without
// degenerate triangles; else what is wrong first.
inline std::string closedMeshProblem(const SolidMesh& m) {
  if (m.triangles.empty()) return "no triangles";
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (const TriangleIndices& t : m.triangles) {
    for (const std::uint32_t i : t)
      if (i >= m.positions.size()) return "index out of range";
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return "repeated corner";
    if (!(triangleArea3(m, t) > 1e-10)) return "triangle without area";
    for (int e = 0; e < 3; ++e) ++directed[{t[e], t[(e + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    if (count != 1)
      return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
             std::to_string(count) + " times in one direction";
    if (!directed.count({edge.second, edge.first}))
      return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) +
             " has no opposite";
  }
  return {};
}

}  // namespace cw::testing
