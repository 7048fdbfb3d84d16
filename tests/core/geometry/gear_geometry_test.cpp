// External gear geometry: radii, involute start, Bézier counts, fit errors and the outline
// of extreme gears.
#include "core/geometry/gear_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/geometry/flatten.h"
#include "core/geometry/involute.h"
#include "geometry_fixtures.h"
#include "outline_checks.h"

namespace cw {
namespace {

using geometry_test::gear;

// Checks shared by the tests below. The ASSERTs come first because loop(0) is read right after
// them; a failed one leaves only this helper, so the calling test carries on.
void expectSoundOutline(const GearGeometry& g) {
  ASSERT_EQ(g.types.size(), g.outline.size());
  ASSERT_EQ(g.loops.size(), 1u);
  EXPECT_EQ(g.loop(0).data(), g.outline.data());  // the loop is the outline, not a copy
  EXPECT_EQ(g.loop(0).size(), g.outline.size());
  EXPECT_EQ(g.stats.totalSegments, static_cast<int>(g.outline.size()));
  EXPECT_EQ(g.stats.totalSegments, g.N * g.stats.segmentsPerTooth);
  EXPECT_TRUE(checks::allFinite(g.outline));
  EXPECT_TRUE(checks::isClosedChain(g.loop(0)));
  // Below module 0.5 the flattening tolerance shrinks with the module, so a tiny gear is not
  // flattened too coarsely: module 0.05 gives 0.00005, while module 2 stays at 0.0005.
  const auto poly = flattenBeziers(g.loop(0), std::min(0.0005, 0.001 * g.m));
  EXPECT_TRUE(checks::isSimplePolygon(poly));
  EXPECT_GT(checks::signedArea(poly), 0);
}

// Polar angle of the outline's crossing with the circle of radius R nearest to `near`.
double crossingAngle(const GearGeometry& g, double R, double near) {
  const auto poly = flattenBeziers(g.outline, 1e-7);
  // Still 1e9 on return if no edge crosses the circle. Angles are compared without wrapping, so
  // near must not lie close to ±π.
  double best = 1e9;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], b = poly[(i + 1) % poly.size()];
    const double ra = norm(a) - R, rb = norm(b) - R;
    // An endpoint exactly on the circle counts as outside, so a crossing through a vertex is found
    // on one of its two edges and not on both.
    if ((ra < 0) == (rb < 0)) continue;
    // The signs differ, so ra - rb is not zero; with ra = -1 and rb = 3 the point lies a quarter
    // of the way from a to b.
    const Point p = a + (b - a) * (ra / (ra - rb));
    const double angle = std::atan2(p.y, p.x);
    if (std::fabs(angle - near) < std::fabs(best - near)) best = angle;
  }
  return best;
}

TEST(GearGeometry, DefaultGearAtThreeTolerances) {
  struct Case {
    double tol;
    int trochoid, involute, perTooth;
    double errorUm, errorDigit;  // the error as quoted, and its last digit's size
  };
  // perTooth is two mirrored flanks plus one tip and one root Bézier: 2·(2+3)+2 = 12, 2·(6+7)+2 =
  // 28 and 2·(1+1)+2 = 6.
  const Case cases[] = {
      {0.002, 2, 3, 12, 0.83, 0.01}, {0.0001, 6, 7, 28, 0.092, 0.001}, {0.04, 1, 1, 6, 10.9, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tol);
    const GearGeometry g = gear(15, 2, 20, 0, c.tol);
    EXPECT_EQ(g.r, 15);
    EXPECT_NEAR(g.rb, 14.0954, 1e-4);
    EXPECT_NEAR(g.ra, 17, 1e-12);
    EXPECT_NEAR(g.rf, 12.5, 1e-12);
    EXPECT_NEAR(g.rStar, 14.1279, 1e-4);
    EXPECT_TRUE(g.undercut);
    EXPECT_EQ(g.stats.flank.trochoid, c.trochoid);
    EXPECT_EQ(g.stats.flank.involute, c.involute);
    EXPECT_EQ(g.stats.segmentsPerTooth, c.perTooth);
    EXPECT_EQ(g.stats.totalSegments, 15 * c.perTooth);
    // Half of the last digit accepts just what rounds to the quoted error, such as 0.83 ± 0.005
    // µm.
    EXPECT_NEAR(g.stats.maxFitError * 1000, c.errorUm, c.errorDigit / 2);
    expectSoundOutline(g);
  }
}

TEST(GearGeometry, DefaultGearPitchOrderAndFlankPlacement) {
  const GearGeometry g = gear(15, 2, 20, 0, 0.002);
  using K = SegmentKind;
  const std::vector<K> pitch = {K::Trochoid, K::Trochoid, K::Involute, K::Involute,
                                K::Involute, K::Tip,      K::Involute, K::Involute,
                                K::Involute, K::Trochoid, K::Trochoid, K::Root};
  EXPECT_EQ(std::vector<K>(g.types.begin(), g.types.begin() + 12), pitch);
  // The outline starts on the root circle at the foot of tooth 0's lower flank.
  EXPECT_NEAR(norm(g.outline[0].p0), g.rf, 1e-9);
  EXPECT_LT(g.outline[0].p0.y, 0);
  // The involute Béziers lie on the exact involute within the tolerance.
  for (size_t i = 0; i < 12; ++i) {
    if (g.types[i] != K::Involute) continue;
    for (int k = 0; k <= 20; ++k) {
      const Point p = bezierPoint(g.outline[i], k / 20.0);
      const double R = norm(p);
      // Half the tooth's angle at radius R; at R = g.r the two involute terms cancel and leave
      // psi. The min keeps acos defined when a fitted point falls slightly inside the base circle.
      const double theta = g.psi + involute(g.alpha) - involute(std::acos(std::min(1.0, g.rb / R)));
      // The absolute angle lets one formula serve both mirrored flanks, and the factor R turns the
      // angle into an arc length that can be held against the tolerance.
      EXPECT_NEAR(std::fabs(std::atan2(p.y, p.x)) * R, theta * R, 0.002);
    }
  }
}

TEST(GearGeometry, LargeGearAndShiftedGear) {
  const GearGeometry big = gear(400, 1, 20, 0, 0.001);
  EXPECT_FALSE(big.undercut);
  // The root radius is 200 − 1.25 = 198.75, so the fillet rises only about 0.03 before the
  // involute starts.
  EXPECT_NEAR(big.rStar, 198.7797, 1e-4);
  EXPECT_EQ(big.stats.segmentsPerTooth, 6);
  EXPECT_EQ(big.stats.flank.trochoid, 1);
  EXPECT_EQ(big.stats.flank.involute, 1);
  expectSoundOutline(big);

  // The nominal tip 21 is cut back to a 0.2 mm land; the flank starts on the root circle.
  const GearGeometry shifted = gear(15, 2, 20, 2, 0.002);
  EXPECT_NEAR(shifted.ra, 19.8750, 1e-4);
  EXPECT_NEAR(shifted.rStar, 16.5, 1e-4);
  EXPECT_FALSE(shifted.undercut);
  ASSERT_EQ(shifted.types[shifted.stats.flank.trochoid + shifted.stats.flank.involute],
            SegmentKind::Tip);
  const Bezier tip = shifted.outline[shifted.stats.flank.trochoid + shifted.stats.flank.involute];
  // This measures the chord; at radius 19.875 it is less than 1e-6 shorter than a 0.2 arc, well
  // inside the margin.
  EXPECT_NEAR(distance(tip.p0, tip.p3), 0.2, 1e-5);
  expectSoundOutline(shifted);
}

TEST(GearGeometry, BacklashThinsEachFlankByHalfOnTheReferenceCircle) {
  const GearGeometry plain = gear(12, 2, 20, 0, 0.002);
  const GearGeometry loose = gear(12, 2, 20, 0, 0.002, 0.6);
  // Backlash of 0.6 takes 0.3 from each flank, and 0.3 / 12 = 0.025 rad at the reference radius.
  EXPECT_NEAR(plain.psi - loose.psi, 0.025, 1e-12);
  EXPECT_NEAR(loose.dPsi, 0.025, 1e-12);
  const double before = crossingAngle(plain, plain.r, plain.psi);
  const double after = crossingAngle(loose, loose.r, loose.psi);
  EXPECT_NEAR((before - after) * plain.r, 0.3, 1e-4);
  expectSoundOutline(loose);
}

TEST(GearGeometry, HelicalGearIsComputedInTheTransversePlane) {
  const TransverseValues t = transverseValues(2, degrees(20), 0, degrees(20));
  const GearGeometry g = gearGeometry({15, t.m, t.alpha, t.x, 0, 0, 0.002});
  // The transverse module is 2 / cos 20° = 2.1284, and 15 teeth of it give 31.925, where the
  // normal module would give 30.
  EXPECT_NEAR(2 * g.r, 31.925, 5e-4);
  expectSoundOutline(g);
}

}  // namespace
}  // namespace cw
