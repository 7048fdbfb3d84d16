// Closed-chain and simple-polygon checks for outline tests.
#include "outline_checks.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/flatten.h"

namespace cw::checks {
namespace {

int sign(double v) { return (v > 0) - (v < 0); }

// Compares against the bounding box of a–b only, so the answer holds just for a p already known to
// be collinear with a and b; segmentsMeet calls it only after a zero cross product.
bool onSegment(Point a, Point b, Point p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool segmentsMeet(Point a, Point b, Point c, Point d) {
  const int o1 = sign(cross(b - a, c - a)), o2 = sign(cross(b - a, d - a));
  const int o3 = sign(cross(d - c, a - c)), o4 = sign(cross(d - c, b - c));
  // The ends of each segment lie on different sides of the other's line. An end exactly on the
  // line has sign 0, which differs from ±1, so a T-shaped touch is caught here; collinear segments
  // give four zeros and fall through to the tests below.
  if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) return true;
  if (o1 == 0 && onSegment(a, b, c)) return true;
  if (o2 == 0 && onSegment(a, b, d)) return true;
  if (o3 == 0 && onSegment(c, d, a)) return true;
  if (o4 == 0 && onSegment(c, d, b)) return true;
  return false;
}

}  // namespace

::testing::AssertionResult isClosedChain(std::span<const Bezier> loop, double relTol) {
  if (loop.empty()) return ::testing::AssertionFailure() << "empty loop";
  // Starting at 1 keeps the tolerance from shrinking below relTol for loops smaller than 1 mm.
  double size = 1;
  for (const Bezier& b : loop) size = std::max({size, std::fabs(b.p0.x), std::fabs(b.p0.y)});
  const double tol = relTol * size;
  for (size_t i = 0; i < loop.size(); ++i) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping; for i = 0 this
    // picks the last Bézier, which checks the closure.
    const Point end = loop[(i + loop.size() - 1) % loop.size()].p3;
    const double gap = distance(end, loop[i].p0);
    // Negated so that a NaN gap fails too.
    if (!(gap <= tol)) {
      return ::testing::AssertionFailure()
             << "Bézier " << i << " starts " << gap << " mm from the previous end (" << end.x
             << ", " << end.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isSimplePolygon(const std::vector<Point>& poly) {
  const size_t n = poly.size();
  if (n < 3) return ::testing::AssertionFailure() << "only " << n << " vertices";
  double x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
  for (const Point& p : poly) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // About one cell per vertex: 10000 vertices give a grid of 100 by 100.
  const int cells = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  const double w = std::max(x1 - x0, 1e-12) / cells, h = std::max(y1 - y0, 1e-12) / cells;
  const auto cellX = [&](double x) {
    // The largest x divides to exactly cells or thereabouts, one past the end, so it is clamped
    // into the last column.
    return std::clamp(static_cast<int>((x - x0) / w), 0, cells - 1);
  };
  const auto cellY = [&](double y) {
    return std::clamp(static_cast<int>((y - y0) / h), 0, cells - 1);
  };
  std::vector<std::vector<int>> grid(static_cast<size_t>(cells) * cells);
  for (size_t i = 0; i < n; ++i) {
    const Point a = poly[i], b = poly[(i + 1) % n];
    // An edge enters each cell its bounding box covers, so two edges that meet share at least the
    // cell of their meeting point.
    for (int gx = cellX(std::min(a.x, b.x)); gx <= cellX(std::max(a.x, b.x)); ++gx)
      for (int gy = cellY(std::min(a.y, b.y)); gy <= cellY(std::max(a.y, b.y)); ++gy)
        grid[static_cast<size_t>(gx) * cells + gy].push_back(static_cast<int>(i));
  }
  for (const std::vector<int>& cell : grid) {
    for (size_t p = 0; p < cell.size(); ++p) {
      // Edges were pushed in ascending order, so i < j holds here and the neighbour test needs to
      // look in one direction only. A pair sharing several cells is merely tested again.
      for (size_t q = p + 1; q < cell.size(); ++q) {
        const size_t i = cell[p], j = cell[q];
        if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
        if (segmentsMeet(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) {
          return ::testing::AssertionFailure()
                 << "edges " << i << " and " << j << " of " << n << " meet near (" << poly[i].x
                 << ", " << poly[i].y << ")";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isSimpleLoop(std::span<const Bezier> loop, double tol) {
  return isSimplePolygon(flattenBeziers(loop, tol));
}

::testing::AssertionResult isSoundToothedLoop(std::span<const Bezier> loop, double tol) {
  // Finiteness comes first because flattening and the casts to grid indices need finite
  // coordinates.
  if (!allFinite(loop)) return ::testing::AssertionFailure() << "a point is not finite";
  if (auto closed = isClosedChain(loop); !closed) return closed;
  const std::vector<Point> poly = flattenBeziers(loop, tol);
  if (auto simple = isSimplePolygon(poly); !simple) return simple;
  if (!(signedArea(poly) > 0)) return ::testing::AssertionFailure() << "runs clockwise";
  return ::testing::AssertionSuccess();
}

double signedArea(const std::vector<Point>& poly) {
  double area = 0;
  // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, halved to 1;
  // the reverse order gives −1.
  for (size_t i = 0; i < poly.size(); ++i) area += cross(poly[i], poly[(i + 1) % poly.size()]);
  return area / 2;
}

bool allFinite(std::span<const Bezier> chain) {
  for (const Bezier& b : chain) {
    for (const Point& p : {b.p0, b.p1, b.p2, b.p3}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  }
  return true;
}

}  // namespace cw::checks
