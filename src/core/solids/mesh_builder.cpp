// Rings, bands, faces and prisms of the solid builders.
#include "core/solids/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/flatten.h"

namespace cw {
namespace {

// Points closer than this are one point: a wall between them would have no area.
constexpr double kSamePoint = 1e-9;
const double kCornerTurn = 20 * kPi / 180;

}  // namespace

std::uint32_t MeshBuilder::vertex(double x, double y, double z) {
  mesh.positions.push_back({x, y, z});
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

VertexIds MeshBuilder::ring(const std::vector<Point>& pts, double z) {
  VertexIds ids;
  ids.reserve(pts.size());
  for (const Point& p : pts) ids.push_back(vertex(p.x, p.y, z));
  return ids;
}

VertexIds MeshBuilder::ring(const std::vector<Point>& pts, const std::vector<double>& zs) {
  VertexIds ids;
  ids.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ids.push_back(vertex(pts[i].x, pts[i].y, zs[i]));
  return ids;
}

void MeshBuilder::band(const VertexIds& lower, const VertexIds& upper, bool closed) {
  const std::size_t n = lower.size();
  for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const std::size_t j = (i + 1) % n;
    mesh.triangles.push_back({lower[i], lower[j], upper[j]});
    mesh.triangles.push_back({lower[i], upper[j], upper[i]});
  }
}

void MeshBuilder::face(const std::vector<VertexIds>& loops, bool up) {
  std::vector<double> coords;
  std::vector<std::size_t> holeStarts;
  VertexIds all;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    if (k > 0) holeStarts.push_back(all.size());
    for (const std::uint32_t id : loops[k]) {
      coords.push_back(mesh.positions[id][0]);
      coords.push_back(mesh.positions[id][1]);
      all.push_back(id);
    }
  }
  for (const TriangleIndices& t : triangulatePolygon(coords, holeStarts)) {
    if (up)
      mesh.triangles.push_back({all[t[0]], all[t[1]], all[t[2]]});
    else
      mesh.triangles.push_back({all[t[0]], all[t[2]], all[t[1]]});
  }
}

void MeshBuilder::prism(const std::vector<Point>& pts, double z0, double z1) {
  const VertexIds lower = ring(pts, z0), upper = ring(pts, z1);
  band(lower, upper);
  face({lower}, false);
  face({upper}, true);
  edge(lower, true);
  edge(upper, true);
}

double signedArea(const std::vector<Point>& pts) {
  double sum = 0;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) sum += cross(pts[j], pts[i]);
  return sum / 2;
}

std::vector<Point> flatLoop(const std::vector<Bezier>& loop, double tol, bool counterClockwise) {
  if (loop.empty()) return {};
  std::vector<Point> out;
  for (const Point& p : flattenBeziers(loop, tol)) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    if (out.empty() || distance(out.back(), p) > kSamePoint) out.push_back(p);
  }
  while (out.size() > 1 && distance(out.back(), out.front()) <= kSamePoint) out.pop_back();
  if (out.size() < 3) return {};
  const double area = signedArea(out);
  if (!(area != 0)) return {};
  if ((area > 0) != counterClockwise) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<Point> circlePoints(double r, int count, Point c) {
  std::vector<Point> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const double a = 2 * kPi * k / count;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return out;
}

int circlePointCount(double r, double tol, int least, int most) {
  const double half = std::acos(std::max(-1.0, 1 - tol / std::max(r, 1e-12)));
  const double n = half > 0 ? std::ceil(kPi / half) : double(most);
  return static_cast<int>(std::clamp(n, double(least), double(most)));
}

std::vector<std::size_t> cornerIndices(const std::vector<Point>& pts) {
  std::vector<std::size_t> out;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
    const double turn = std::abs(std::atan2(cross(b - a, c - b), dot(b - a, c - b)));
    if (turn > kCornerTurn) out.push_back(i);
  }
  return out;
}

}  // namespace cw
