// Adaptive de Casteljau flattening and uniform sampling of Bézier chains.
#include "core/geometry/flatten.h"

#include <algorithm>
#include <cmath>

namespace cw {
namespace {

constexpr int kMaxDepth = 12;
// Four exact levels visit at most 1 + 2 + 4 + 8 + 16 = 31 pieces.
constexpr int kExactLevels = 4;  // levels the count runs exactly before it extrapolates

// The larger distance of the two inner control points from the chord.
double chordDistance(const Bezier& b) {
  const Point chord = b.p3 - b.p0;
  const double length = std::max(norm(chord), 1e-12);
  return std::max(std::fabs(cross(chord, b.p1 - b.p0)), std::fabs(cross(chord, b.p2 - b.p0))) /
         length;
}

double leafCount(const Bezier& b, double tol, int depth) {
  const double d = chordDistance(b);
  // The depth test lets pieces at depth 12 split once more, so one Bézier gives at most 2^13 =
  // 8192 leaves, as in subdivide.
  if (d <= tol || depth > kMaxDepth) return 1;
  if (depth >= kExactLevels) {
    // Each halving divides the distance by about four: d = 0.15 with tol = 0.01 is a ratio of 15,
    // so 2 levels and 4 leaves.
    const double levels = std::ceil(std::log(d / tol) / std::log(4.0));
    return std::exp2(std::clamp(levels, 0.0, double(kMaxDepth + 1 - depth)));
  }
  const Point a = (b.p0 + b.p1) * 0.5, m = (b.p1 + b.p2) * 0.5, c = (b.p2 + b.p3) * 0.5;
  const Point ab = (a + m) * 0.5, bc = (m + c) * 0.5, mid = (ab + bc) * 0.5;
  return leafCount({b.p0, a, ab, mid}, tol, depth + 1) +
         leafCount({mid, bc, c, b.p3}, tol, depth + 1);
}

// Pushes only the end point of each flat piece, so a joint shared by two pieces appears once. The
// first half must go first to keep the points in path order.
void subdivide(const Bezier& b, double tol, int depth, std::vector<Point>& out) {
  const Point chord = b.p3 - b.p0;
  const double length = std::max(norm(chord), 1e-12);
  const double d1 = std::fabs(cross(chord, b.p1 - b.p0)) / length;
  const double d2 = std::fabs(cross(chord, b.p2 - b.p0)) / length;
  if ((d1 <= tol && d2 <= tol) || depth > kMaxDepth) {
    out.push_back(b.p3);
    return;
  }
  const Point a = (b.p0 + b.p1) * 0.5, m = (b.p1 + b.p2) * 0.5, c = (b.p2 + b.p3) * 0.5;
  const Point ab = (a + m) * 0.5, bc = (m + c) * 0.5, mid = (ab + bc) * 0.5;
  subdivide({b.p0, a, ab, mid}, tol, depth + 1, out);
  subdivide({mid, bc, c, b.p3}, tol, depth + 1, out);
}

}  // namespace

std::vector<Point> flattenBeziers(std::span<const Bezier> chain, double tol) {
  std::vector<Point> raw;
  raw.reserve(chain.size() * 4);
  for (const Bezier& b : chain) subdivide(b, tol, 0, raw);
  std::vector<Point> out;
  out.reserve(raw.size());
  for (const Point& p : raw) {
    // Compares with the last point kept, not the last one seen, so a run of tiny steps cannot
    // vanish altogether.
    if (out.empty() || distance(p, out.back()) > 1e-9) out.push_back(p);
  }
  if (out.size() > 1 && distance(out.front(), out.back()) <= 1e-9) out.pop_back();
  return out;
}

double flattenedPointCount(std::span<const Bezier> chain, double tol) {
  double count = 0;
  for (const Bezier& b : chain) count += leafCount(b, tol, 0);
  return count;
}

std::vector<Point> sampleBeziers(std::span<const Bezier> chain, double tol) {
  std::vector<Point> out;
  for (const Bezier& b : chain) {
    const double polygon = distance(b.p0, b.p1) + distance(b.p1, b.p2) + distance(b.p2, b.p3);
    const double chord = distance(b.p0, b.p3);
    // The excess of the control polygon over the chord measures the bend: 0.045 mm at tol 0.002
    // gives sqrt(22.5) = 4.74, so 5 steps. The 1e-12 keeps rounding from making the root's
    // argument negative on a straight Bézier.
    const double steps = std::ceil(std::sqrt((polygon - chord + 1e-12) / tol));
    // The finite check comes before the cast because converting NaN to int is undefined and clamp
    // would let it through.
    const int n = static_cast<int>(std::clamp(std::isfinite(steps) ? steps : 1.0, 1.0, 200.0));
    for (int k = 0; k < n; ++k) out.push_back(bezierPoint(b, static_cast<double>(k) / n));
  }
  return out;
}

}  // namespace cw
