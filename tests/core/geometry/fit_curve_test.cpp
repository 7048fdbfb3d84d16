// The adaptive cubic fit: accuracy against the exact curve, chaining and the depth cap.
#include "core/geometry/fit_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cw {
namespace {

// Largest distance from the exact curve at each equal piece's 25 sample parameters to the
// nearest of many points of that piece's Bézier.
double sampleDeviation(CurveRef f, double t0, double t1, const std::vector<Bezier>& segs) {
  double worst = 0;
  const int n = static_cast<int>(segs.size());
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k <= 24; ++k) {
      const Point p = f(t0 + (t1 - t0) * (i + k / 24.0) / n);
      double best = 1e300;
      for (int j = 0; j <= 4000; ++j)
        best = std::min(best, distance(bezierPoint(segs[i], j / 4000.0), p));
      worst = std::max(worst, best);
    }
  }
  return worst;
}

TEST(FitCurve, MeetsTheToleranceAndChainsExactly) {
  const auto circle = [](double t) { return Point{10 * std::cos(t), 10 * std::sin(t)}; };
  for (double tol : {1e-2, 1e-4, 1e-6}) {
    const FitResult r = fitCurve(circle, 0, 3, tol);
    ASSERT_FALSE(r.segments.empty());
    EXPECT_LE(r.maxErr, tol);
    EXPECT_EQ(r.segments.front().p0, circle(0));
    EXPECT_EQ(r.segments.back().p3, circle(3));
    for (size_t i = 1; i < r.segments.size(); ++i)
      EXPECT_EQ(r.segments[i].p0, r.segments[i - 1].p3);
  }
  // Equal halving of the parameter range: piece counts on a circle are powers of two here.
  const FitResult coarse = fitCurve(circle, 0, 3, 1e-2);
  const FitResult fine = fitCurve(circle, 0, 3, 1e-6);
  EXPECT_LT(coarse.segments.size(), fine.segments.size());
  // Independent check: every point of the fitted chain lies within the tolerance of the circle.
  double worst = 0;
  for (const Bezier& b : fine.segments)
    for (int j = 0; j <= 200; ++j)
      worst = std::max(worst, std::fabs(norm(bezierPoint(b, j / 200.0)) - 10));
  EXPECT_LE(worst, 1.2e-6);
}

TEST(FitCurve, StraightLineIsOnePieceAtThirds) {
  const auto line = [](double t) { return Point{1 + 2 * t, -t}; };
  const FitResult r = fitCurve(line, 0, 5, 1e-9);
  ASSERT_EQ(r.segments.size(), 1u);
  EXPECT_LT(r.maxErr, 1e-12);
}

TEST(FitCurve, CapsAt256PiecesAndReportsTheWorst) {
  const auto wiggle = [](double t) { return Point{t, 0.01 * std::sin(1000 * t)}; };
  const FitResult r = fitCurve(wiggle, 0, 1, 1e-9);
  EXPECT_EQ(r.segments.size(), 256u);
  EXPECT_GT(r.maxErr, 1e-9);
  // The curve really misses the tolerance, and the reported error bounds the true distance
  // at the samples (it is measured to a projected point, not necessarily the nearest).
  const double dev = sampleDeviation(wiggle, 0, 1, r.segments);
  EXPECT_GT(dev, 1e-6);
  EXPECT_LE(dev, r.maxErr * (1 + 1e-9));
  // A smaller depth gives at most 2^depth pieces.
  EXPECT_EQ(fitCurve(wiggle, 0, 1, 1e-9, {24, 3}).segments.size(), 8u);
}

}  // namespace
}  // namespace cw
