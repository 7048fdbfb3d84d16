// The belt strip: one piece's top profile and back line, repeated, joined along the top and
// the back, each piece's two sides triangulated.
#include "core/solids/belt_strip.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/flatten.h"
#include "core/solids/mesh_builder.h"

namespace cw {
namespace {

constexpr int kMaxPieces = 100000;

// The polyline with every segment cut into pieces no longer than h.
std::vector<Point> subdivided(const std::vector<Point>& pts, double h) {
  std::vector<Point> out;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Point a = pts[i], b = pts[i + 1];
    const int n = static_cast<int>(std::clamp(std::ceil(distance(a, b) / h), 1.0, 10000.0));
    for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (double(k) / n));
  }
  if (!pts.empty()) out.push_back(pts.back());
  return out;
}

// One piece's top profile (the tooth without what reaches into the band) and back line,
// both cut no longer than the bend allows; empty when there is nothing to build.
struct Piece {
  std::vector<Point> top, back;
  double yb = 0, yk = 0;
};

Piece onePiece(const BeltStripSource& src, double eps) {
  const double p = src.pitch, w = src.thickness;
  if (!(p > 0) || !(w > 0) || !(src.back > 0) || src.count < 1 || src.count > kMaxPieces ||
      !std::isfinite(p + w + src.back + src.a))
    return {};
  Piece piece;
  const bool flat = src.tooth.size() < 4;
  const double yb = flat ? src.back / 2 : src.a;
  const double yk = yb - src.back;
  const double bend = std::max(src.bendRadius - yk, 0.001);
  const double h = std::max(
      0.05, std::min(p / 2, 2 * src.bendRadius * std::acos(std::max(-1.0, 1 - eps / bend))));
  std::vector<Point> top{{-p / 2, yb}};
  if (!flat) {
    const std::vector<Bezier> visible(src.tooth.begin() + 1, src.tooth.end() - 2);
    top.push_back(visible.front().p0);
    const std::vector<Point> flatTooth = flattenBeziers(visible, eps);
    top.insert(top.end(), flatTooth.begin(), flatTooth.end());
  }
  top.push_back({p / 2, yb});
  piece.top = subdivided(top, h);
  piece.back = subdivided({{-p / 2, yk}, {p / 2, yk}}, h);
  piece.yb = yb;
  piece.yk = yk;
  return piece;
}

}  // namespace

SolidMesh beltStrip(const BeltStripSource& src, double tol) {
  const double eps = solidTolerance(tol);
  const double p = src.pitch, w = src.thickness;
  const Piece piece = onePiece(src, eps);
  if (piece.top.empty()) return {};
  const std::vector<Point>& top = piece.top;
  const std::vector<Point>& back = piece.back;
  const double yb = piece.yb, yk = piece.yk;
  double y1 = yb;
  for (const Point& q : top) y1 = std::max(y1, q.y);

  // The whole strip's top and back lines, pieces sharing their end points.
  const std::size_t m = top.size() - 1, n = back.size() - 1;
  std::vector<Point> topLine, backLine;
  for (int k = 0; k < src.count; ++k) {
    for (std::size_t i = 0; i < m; ++i) topLine.push_back({top[i].x + k * p, top[i].y});
    for (std::size_t i = 0; i < n; ++i) backLine.push_back({back[i].x + k * p, back[i].y});
  }
  topLine.push_back({top[m].x + (src.count - 1) * p, top[m].y});
  backLine.push_back({back[n].x + (src.count - 1) * p, back[n].y});

  MeshBuilder b;
  const VertexIds topLow = b.ring(topLine, -w / 2), topHigh = b.ring(topLine, w / 2);
  const VertexIds backLow = b.ring(backLine, -w / 2), backHigh = b.ring(backLine, w / 2);
  b.band(topHigh, topLow, false);    // facing +y
  b.band(backLow, backHigh, false);  // facing −y
  for (int k = 0; k < src.count; ++k) {
    for (const bool up : {false, true}) {
      const VertexIds& t = up ? topHigh : topLow;
      const VertexIds& k2 = up ? backHigh : backLow;
      VertexIds side(t.begin() + k * m, t.begin() + k * m + m + 1);
      for (std::size_t i = n + 1; i-- > 0;) side.push_back(k2[k * n + i]);
      b.face({side}, up);
    }
  }
  b.edge(topLow, false);
  b.edge(topHigh, false);
  b.edge(backLow, false);
  b.edge(backHigh, false);
  for (std::size_t i = 1; i + 1 < topLine.size(); ++i) {
    const Point u = topLine[i] - topLine[i - 1], v = topLine[i + 1] - topLine[i];
    if (std::abs(std::atan2(cross(u, v), dot(u, v))) > 20 * kPi / 180)
      b.edge({topLow[i], topHigh[i]}, false);
  }
  b.mesh.y0 = yk;
  b.mesh.y1 = y1;
  return std::move(b.mesh);
}

// Each piece: its top and back lines' segments as two wall triangles each, and each side
// one triangle per segment of either line.
double beltStripTriangleEstimate(const BeltStripSource& src, double tol) {
  const Piece piece = onePiece(src, solidTolerance(tol));
  if (piece.top.empty()) return 0;
  const double segments = double(piece.top.size() - 1) + double(piece.back.size() - 1);
  return 4 * segments * src.count;
}

}  // namespace cw
