// Rings, bands, faces and prisms of the solid builders.
#include "core/solids/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/geometry/flatten.h"

namespace cw {
namespace {

// Points closer than this are one point: a wall between them would have no area.
constexpr double kSamePoint = 1e-9;
const double kCornerTurn = 20 * kPi / 180;
// A triangle lower than this share of its longest edge is a sliver.
constexpr double kSliver = 1e-4;

// Height over longest edge: 0 for three points on a line, about 0.87 at best.
double shapeOf(const std::vector<double>& xy, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const double ax = xy[2 * a], ay = xy[2 * a + 1];
  const double ux = xy[2 * b] - ax, uy = xy[2 * b + 1] - ay;
  const double vx = xy[2 * c] - ax, vy = xy[2 * c + 1] - ay;
  const double wx = vx - ux, wy = vy - uy;
  const double longest2 = std::max({ux * ux + uy * uy, vx * vx + vy * vy, wx * wx + wy * wy});
  if (!(longest2 > 0)) return 0;
  return (ux * vy - uy * vx) / longest2;  // negative when turning clockwise
}

// Ear clipping cuts a sliver where three points lie all but on one line (a straight run
// meeting a curve along its tangent): no area worth the name and a normal of rounding noise.
// Its longest edge is flipped while the quad across it is convex and the flip leaves both
// triangles better than the sliver was, so the worst triangle of each pair only improves
// and the boundary, the one thing the neighbouring walls share, stays as it was.
void mendSlivers(std::vector<TriangleIndices>& tris, const std::vector<double>& xy) {
  std::vector<std::size_t> work;
  for (std::size_t t = 0; t < tris.size(); ++t)
    if (shapeOf(xy, tris[t][0], tris[t][1], tris[t][2]) < kSliver) work.push_back(t);
  if (work.empty()) return;
  auto key = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; };
  // Directed edge → its triangle; an edge two triangles run the same way (where a hole
  // touches the boundary) is never flipped.
  constexpr std::size_t kShared = ~std::size_t(0);
  std::unordered_map<std::uint64_t, std::size_t> owner;
  for (std::size_t t = 0; t < tris.size(); ++t)
    for (int e = 0; e < 3; ++e) {
      const auto [at, added] = owner.emplace(key(tris[t][e], tris[t][(e + 1) % 3]), t);
      if (!added) at->second = kShared;
    }
  auto dist2 = [&](std::uint32_t a, std::uint32_t b) {
    const double dx = xy[2 * b] - xy[2 * a], dy = xy[2 * b + 1] - xy[2 * a + 1];
    return dx * dx + dy * dy;
  };
  std::size_t budget = 4 * tris.size();
  while (!work.empty() && budget-- > 0) {
    const std::size_t t = work.back();
    work.pop_back();
    TriangleIndices tri = tris[t];
    const double shape = shapeOf(xy, tri[0], tri[1], tri[2]);
    if (!(shape < kSliver)) continue;
    // Turn the triangle so that u v is its longest edge and m the point across it.
    int e = 0;
    for (int k = 1; k < 3; ++k)
      if (dist2(tri[k], tri[(k + 1) % 3]) > dist2(tri[e], tri[(e + 1) % 3])) e = k;
    const std::uint32_t u = tri[e], v = tri[(e + 1) % 3], m = tri[(e + 2) % 3];
    const auto across = owner.find(key(v, u));
    if (across == owner.end() || across->second == kShared) continue;  // on the boundary
    if (owner[key(u, v)] == kShared) continue;
    const std::size_t t2 = across->second;
    std::uint32_t d = m;
    for (const std::uint32_t q : tris[t2])
      if (q != u && q != v) d = q;
    if (d == m) continue;
    const double s1 = shapeOf(xy, u, d, m), s2 = shapeOf(xy, d, v, m);
    if (!(std::min(s1, s2) > shape)) continue;
    for (const std::size_t old : {t, t2})
      for (int k = 0; k < 3; ++k) owner.erase(key(tris[old][k], tris[old][(k + 1) % 3]));
    tris[t] = {u, d, m};
    tris[t2] = {d, v, m};
    for (const std::size_t now : {t, t2}) {
      for (int k = 0; k < 3; ++k) owner[key(tris[now][k], tris[now][(k + 1) % 3])] = now;
      if (shapeOf(xy, tris[now][0], tris[now][1], tris[now][2]) < kSliver) work.push_back(now);
    }
  }
}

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
  std::vector<TriangleIndices> tris = triangulatePolygon(coords, holeStarts);
  mendSlivers(tris, coords);
  for (const TriangleIndices& t : tris) {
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

double loopPointEstimate(const std::vector<Bezier>& loop, double tol) {
  return flattenedPointCount(loop, tol);
}

RadiusRange endPointRadii(const std::vector<Bezier>& loop) {
  RadiusRange r{std::numeric_limits<double>::infinity(), 0};
  for (const Bezier& b : loop) {
    r.lo = std::min(r.lo, norm(b.p3));
    r.hi = std::max(r.hi, norm(b.p3));
  }
  if (loop.empty()) r.lo = 0;
  return r;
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
