// Flattening Béziers for files and solids, and uniform sampling for screen guides.
#include "core/geometry/flatten.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/geometry/gear_geometry.h"
#include "outline_checks.h"

namespace cw {
namespace {

double distanceToPolyline(Point p, const std::vector<Point>& poly) {
  double best = 1e300;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], b = poly[(i + 1) % poly.size()];
    const Point d = b - a;
    const double len2 = dot(d, d);
    const double t = len2 > 0 ? std::clamp(dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, distance(p, a + d * t));
  }
  return best;
}

TEST(FlattenBeziers, DefaultGearPointCounts) {
  const GearGeometry g = gearGeometry({15, 2, degrees(20), 0, 0, 0, 0.002});
  struct Case {
    double tol;
    size_t points;
  };
  for (const Case& c : {Case{0.0005, 2580}, Case{0.005, 840}}) {
    const auto poly = flattenBeziers(g.outline, c.tol);
    EXPECT_EQ(poly.size(), c.points) << c.tol;
    EXPECT_GT(distance(poly.front(), poly.back()), 1e-9);
    // The chain's start appears once, as the last vertex (the end of the last Bézier).
    EXPECT_EQ(poly.back(), g.outline.back().p3);
    EXPECT_TRUE(checks::isSimplePolygon(poly));
  }
}

TEST(FlattenBeziers, StaysWithinTheToleranceAndDropsRepeats) {
  const auto circle = cubicArc(10, 0, 2 * kPi);
  for (double tol : {0.1, 0.001}) {
    const auto poly = flattenBeziers(circle, tol);
    for (const Bezier& b : circle) {
      for (int k = 0; k <= 100; ++k)
        EXPECT_LE(distanceToPolyline(bezierPoint(b, k / 100.0), poly), tol);
    }
  }
  // A degenerate Bézier and a repeated point leave no duplicate vertices behind.
  std::vector<Bezier> chain = {straightSegment({0, 0}, {1, 0}), straightSegment({1, 0}, {1, 0}),
                               straightSegment({1, 0}, {0, 1}), straightSegment({0, 1}, {0, 0})};
  const auto tri = flattenBeziers(chain, 0.01);
  ASSERT_EQ(tri.size(), 3u);
  EXPECT_EQ(tri[0], (Point{1, 0}));
  EXPECT_EQ(tri[2], (Point{0, 0}));
}

// The count without the points: exact while the subdivision stays within the levels it runs
// exactly, close past them (large arcs at fine tolerances, up to the depth cap), and one point
// for a straight segment.
TEST(FlattenedPointCount, FollowsTheFlattening) {
  const GearGeometry g = gearGeometry({15, 2, degrees(20), 0, 0, 0, 0.002});
  EXPECT_EQ(flattenedPointCount(g.outline, 0.005), 840);
  struct Case {
    std::vector<Bezier> chain;
    double tol;
  };
  const std::vector<Case> cases = {
      {cubicArc(10, 0, 2 * kPi), 0.01},
      {cubicArc(10, 0, 2 * kPi), 1e-6},
      {cubicArc(20000, 0, 0.2), 0.0001},
      {cubicArc(20000, 0, 2 * kPi), 0.0001},
      {g.outline, 0.0001},
      {cubicArc(1, 0, kPi / 2), 1e-12},
      {{straightSegment({0, 0}, {5, 0})}, 1e-9},
  };
  for (const Case& c : cases) {
    const double real = static_cast<double>(flattenBeziers(c.chain, c.tol).size());
    const double count = flattenedPointCount(c.chain, c.tol);
    EXPECT_GE(count, 0.9 * real) << c.chain.size() << " Béziers at " << c.tol;
    EXPECT_LE(count, 1.1 * real) << c.chain.size() << " Béziers at " << c.tol;
  }
}

TEST(SampleBeziers, CircleAndStraightCounts) {
  const auto points = sampleBeziers(cubicArc(10, 0, 2 * kPi));
  EXPECT_EQ(points.size(), 164u);
  EXPECT_EQ(points.front(), (Point{10, 0}));
  // Straight segments need one point each; the cap is 200 points per Bézier.
  EXPECT_EQ(sampleBeziers(std::vector<Bezier>{straightSegment({0, 0}, {5, 0})}).size(), 1u);
  EXPECT_EQ(sampleBeziers(cubicArc(1000, 0, kPi / 2)).size(), 200u);
}

}  // namespace
}  // namespace cw
