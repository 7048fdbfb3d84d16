// Gears at the edges of the panel's ranges: every outline closed, simple and
// counter-clockwise, with the crossing fillets and cut-through teeth closed off.
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/involute.h"
#include "geometry_fixtures.h"
#include "outline_checks.h"

namespace cw {
namespace {

using geometry_test::gear;

double flatTol(const GearGeometry& g) { return std::min(0.0005, 0.001 * g.m); }

double maxRadius(const GearGeometry& g) {
  double best = 0;
  for (const Bezier& b : g.outline) best = std::max(best, norm(b.p3));
  return best;
}

// Whether the unthinned standard rack, rolling on the reference circle, ever covers the
// gear point at radius R and polar angle a (a simulation independent of the outline).
bool cutByRack(int N, double m, double alpha, double x, double R, double a) {
  const double r = m * N / 2, rf = r + m * (x - 1.25);
  for (int i = -20000; i <= 20000; ++i) {
    const double phi = i * 1e-4 * kPi / N;
    const double X = R * std::cos(a + phi), Y = R * std::sin(a + phi);
    const double depth = r + x * m - X;  // below the rack's reference line
    const double half = kPi * m / 4 - depth * std::tan(alpha);
    if (X < rf || half < 0) continue;
    for (int k = -3; k <= 3; ++k) {
      if (std::fabs(Y - r * (phi + kPi / N + k * 2 * kPi / N)) <= half) return true;
    }
  }
  return false;
}

TEST(GearExtremes, FlankUndercutToTheTipEndsWhereTheRackCutsThroughTheTooth) {
  // 8 teeth at shift −1: undercut up to the tip circle, but the corner's trochoid crosses
  // the tooth's centre line on its way, so the tooth ends in a point there.
  const GearGeometry g = gear(8, 1, 20, -1, 0.001);
  EXPECT_TRUE(g.undercut);
  EXPECT_NEAR(g.ra, 4, 1e-12);
  EXPECT_NEAR(g.rStar, 4, 1e-12);
  EXPECT_EQ(g.stats.flank.involute, 0);
  EXPECT_GE(g.stats.flank.trochoid, 1);
  for (SegmentKind k : g.types) EXPECT_NE(k, SegmentKind::Tip);
  const double tip = maxRadius(g);
  EXPECT_LT(tip, g.ra);
  EXPECT_TRUE(cutByRack(8, 1, degrees(20), -1, tip + 0.02, 0));
  EXPECT_FALSE(cutByRack(8, 1, degrees(20), -1, tip - 0.02, 0));
  EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), flatTol(g)));

  const GearGeometry six = gear(6, 1, 10, -1, 0.001);
  EXPECT_LT(maxRadius(six), six.ra);
  EXPECT_TRUE(cutByRack(6, 1, degrees(10), -1, maxRadius(six) + 0.02, 0));
  EXPECT_TRUE(checks::isSoundToothedLoop(six.loop(0), flatTol(six)));
}

TEST(GearExtremes, FilletsOfAPointedRackMeetOnTheSpaceCentreLine) {
  // Above atan(π/5) the rack's corner lies beyond the space's centre line: the fillets
  // cross before the root circle, and each space ends in a point on its centre line.
  const double alpha = degrees(35);
  const GearGeometry g = gear(4, 2, 35, 0, 0.002);
  const double cornerAngle = g.psi + (g.r - g.rf) * std::tan(alpha) / g.r;
  EXPECT_GT(cornerAngle, kPi / 4);
  EXPECT_EQ(g.stats.segmentsPerTooth, 9);
  EXPECT_EQ(g.stats.flank.trochoid, 2);
  EXPECT_EQ(g.stats.flank.involute, 2);
  for (SegmentKind k : g.types) EXPECT_NE(k, SegmentKind::Root);
  const Point foot = g.outline.front().p0;
  EXPECT_NEAR(std::atan2(foot.y, foot.x), -kPi / 4, 1e-12);
  EXPECT_GT(norm(foot), g.rf);
  EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), flatTol(g)));
  // Large shift: the involutes themselves reach the centre line or a corner lies beyond it.
  for (double x : {1.0, 2.0}) {
    const GearGeometry s = gear(4, 2, 35, x, 0.002);
    EXPECT_TRUE(checks::isSoundToothedLoop(s.loop(0), flatTol(s))) << x;
  }
}

TEST(GearExtremes, RootAtOrBelowTheCentreAndExcessiveBacklash) {
  // Shift below −0.75 on 4 teeth puts the nominal root at or below the centre: the root
  // is kept at 0.05·m.
  for (double x : {-0.75, -0.9, -1.0}) {
    const GearGeometry g = gear(4, 1, 20, x, 0.001);
    EXPECT_NEAR(g.rf, 0.05, 1e-12) << x;
    EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), flatTol(g))) << x;
  }
  // 5 mm backlash on a module 0.05 gear would thin the tooth to a negative thickness: the
  // thinning stops at half the nominal tooth.
  const GearGeometry loose = gear(4, 0.05, 20, 0, 0.001, 5);
  const double nominal = kPi / 2 / 4;
  EXPECT_NEAR(loose.psi, nominal / 2, 1e-12);
  EXPECT_NEAR(loose.dPsi, nominal / 2, 1e-12);
  EXPECT_TRUE(checks::isSoundToothedLoop(loose.loop(0), flatTol(loose)));
  // Moderate backlash is taken in full.
  EXPECT_NEAR(gear(30, 2, 20, 0, 0.002, 1).dPsi, 1.0 / 60, 1e-15);
}

TEST(GearExtremes, CoarseFitStaysOffTheToothCentreLine) {
  // The trochoid meets the tooth's centre line at a shallow angle; fitted at 0.02 mm its
  // Bézier would cross the line and cut the mirrored flank.
  const TransverseValues t = transverseValues(1, degrees(16), -0.4, degrees(45));
  const GearGeometry g = gearGeometry({4, t.m, t.alpha, t.x, 0, 0, 0.02});
  EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 0.0005));
}

TEST(GearExtremes, InputsNoModelAllowsGiveAnEmptyRecord) {
  for (const GearParams& p : {GearParams{15, 0, degrees(20)}, GearParams{15, 2, 0},
                              GearParams{15, 2, degrees(20), std::nan("")}}) {
    const GearGeometry g = gearGeometry(p);
    EXPECT_TRUE(g.outline.empty());
    EXPECT_TRUE(g.loops.empty());
  }
}

TEST(GearExtremes, ToleranceCapAndTinyTolerances) {
  // A module 100 gear at the smallest tolerance: the depth cap bounds every piece.
  const GearGeometry big = gear(4, 100, 20, 0, fitTolerance(0.0001, 100));
  EXPECT_LE(big.stats.flank.trochoid, 256);
  EXPECT_LE(big.stats.flank.involute, 256);
  EXPECT_TRUE(std::isfinite(big.stats.maxFitError));
  EXPECT_TRUE(checks::isSoundToothedLoop(big.loop(0), 0.01));
}

// A coarse grid over the panel's ranges; the fine grid is scripts/sweep-geometry.
TEST(GearExtremes, CoarseSweepGivesSoundOutlines) {
  const int teeth[] = {4, 5, 6, 7, 8, 10, 12, 15, 20, 30, 60, 150, 400};
  const double alphas[] = {10, 15, 20, 25, 30, 32, 33, 35};
  const double shifts[] = {-1, -0.75, -0.5, 0, 0.5, 1, 1.5, 2};
  const double modules[] = {0.05, 0.3, 1, 2, 10, 100};
  const double backlashes[] = {0, 0.05, 0.5, 5};
  const double tols[] = {0.0001, 0.002, 0.05};
  const double helices[] = {0, 20, 45};
  int i = 0;
  for (int N : teeth) {
    for (double a : alphas) {
      for (double x : shifts) {
        ++i;
        const double m = modules[i % 6], b = backlashes[(i / 6) % 4], c = tols[(i / 24) % 3];
        const double beta = helices[(i / 72) % 3];
        const TransverseValues t = transverseValues(m, degrees(a), x, degrees(beta));
        const GearParams p{N, t.m, t.alpha, t.x, 0, b / t.m, fitTolerance(c, m)};
        const GearGeometry g = gearGeometry(p);
        SCOPED_TRACE(::testing::Message() << "N=" << N << " m=" << m << " alpha=" << a << " x=" << x
                                          << " beta=" << beta << " backlash=" << b << " tol=" << c);
        ASSERT_TRUE(std::isfinite(g.ra) && std::isfinite(g.rStar) && std::isfinite(g.rf));
        EXPECT_GT(g.psi, 0);
        EXPECT_EQ(g.types.size(), g.outline.size());
        EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), std::min(0.25 * p.tol, 0.001 * t.m)));
      }
    }
  }
}

}  // namespace
}  // namespace cw
