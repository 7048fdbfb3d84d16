// Ring gear radii, Bézier counts and kinds for open, pointed and closing spaces.
#include "core/geometry/ring_geometry.h"

#include "core/geometry/centre_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/involute.h"
#include "outline_checks.h"

namespace cw {
namespace {

using K = SegmentKind;

RingParams ring(int N, double alphaDeg, double x = 0, std::vector<RingCutter> cutters = {}) {
  RingParams p;
  p.N = N;
  p.m = 2;
  p.alpha = degrees(alphaDeg);
  p.x = x;
  p.rim = 3;  // 6 mm
  p.cutters = std::move(cutters);
  return p;
}

std::vector<K> pitchKinds(const RingGeometry& g) {
  return {g.types.begin(), g.types.begin() + g.stats.segmentsPerTooth};
}

// Half the angular space width at radius R, straight from the involute relation.
double spaceHalfAngle(const RingGeometry& g, double R) {
  const double a = std::acos(std::min(1.0, g.rb / R));
  return g.psi + std::tan(g.alpha) - g.alpha - (std::tan(a) - a);
}

void expectSoundRing(const RingGeometry& g) {
  ASSERT_EQ(g.loops.size(), 2u);
  EXPECT_EQ(g.outline.size(), g.types.size());
  EXPECT_EQ(g.outline.size(), g.loop(0).size() + g.loop(1).size());
  EXPECT_EQ(g.stats.totalSegments, static_cast<int>(g.outline.size()));
  EXPECT_EQ(g.loop(0).size(), static_cast<std::size_t>(g.N * g.stats.segmentsPerTooth));
  EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 0.002 * g.m));
  // The rim: one clockwise circle of four quarter turns, outside every tooth space.
  ASSERT_EQ(g.loop(1).size(), 4u);
  EXPECT_TRUE(checks::isClosedChain(g.loop(1)));
  EXPECT_LT(
      checks::signedArea({g.loop(1)[0].p0, g.loop(1)[1].p0, g.loop(1)[2].p0, g.loop(1)[3].p0}), 0);
  for (std::size_t i = g.loop(0).size(); i < g.types.size(); ++i) EXPECT_EQ(g.types[i], K::Rim);
  EXPECT_GE(g.rf, g.ra);
  EXPECT_GT(g.rOut, g.rf);
  for (const Bezier& b : g.loop(0)) {
    for (const Point& p : {b.p0, b.p3}) {
      EXPECT_GE(norm(p), g.ra * (1 - 1e-12));
      EXPECT_LE(norm(p), g.rf * (1 + 1e-12));
    }
  }
}

TEST(RingGeometry, DefaultRingHasTrimmedTipFilletsAndRootArcs) {
  const RingGeometry g = ringGeometry(ring(30, 20));
  EXPECT_STREQ(g.kind, "internal");
  EXPECT_NEAR(g.r, 30, 1e-12);
  EXPECT_NEAR(g.ra, 28.2049, 1e-4);
  EXPECT_NEAR(g.ra, 1.0005 * g.rb, 1e-12);
  EXPECT_NEAR(g.rf, 32.5, 1e-12);
  EXPECT_NEAR(g.rOut, 38.5, 1e-12);
  EXPECT_FALSE(g.pointed);
  const std::vector<K> kinds = {K::Tip,  K::Involute, K::Involute, K::Involute, K::Root,
                                K::Root, K::Root,     K::Involute, K::Involute, K::Involute};
  EXPECT_EQ(pitchKinds(g), kinds);
  EXPECT_EQ(g.stats.segmentsPerTooth, 10);
  EXPECT_EQ(g.stats.totalSegments, 304);
  EXPECT_EQ(g.stats.flank.involute, 3);
  EXPECT_EQ(g.stats.flank.trochoid, 0);
  EXPECT_LE(g.stats.maxFitError, 0.002);
  expectSoundRing(g);

  // The flank Béziers follow the true involute of space 1 (centred on angle P) to within
  // the tolerance, from the tip to the clearance 0.3 mm short of the nominal root.
  const double P = 2 * kPi / 30;
  for (int i = 7; i <= 9; ++i) {
    for (int k = 0; k <= 16; ++k) {
      const Point q = bezierPoint(g.outline[i], k / 16.0);
      const double R = norm(q);
      EXPECT_NEAR((std::atan2(q.y, q.x) - P) * R, spaceHalfAngle(g, R) * R, 0.002);
      EXPECT_LE(R, 32.2 + 1e-9);
    }
  }
  // The fillet leaves the involute and meets the nominal root circle tangentially.
  const Bezier fillet = g.outline[6];
  EXPECT_NEAR(norm(fillet.p0), 32.5, 1e-12);
  EXPECT_NEAR(dot(fillet.p1 - fillet.p0, fillet.p0), 0, 1e-9);
  EXPECT_NEAR(norm(fillet.p3), 32.2, 1e-3);
  // The root arc is centred on the space and spans ±ξ, ξ = σ(32.5) − 0.3/32.5.
  const double xi = spaceHalfAngle(g, 32.5) - 0.3 / 32.5;
  EXPECT_NEAR(std::atan2(g.outline[5].p3.y, g.outline[5].p3.x), P + xi, 1e-9);
  EXPECT_NEAR(std::atan2(g.outline[5].p0.y, g.outline[5].p0.x), P - xi, 1e-9);
}

TEST(RingGeometry, PointedSpacesEndInTheCutterEnvelope) {
  // 36 teeth at 35°: σ falls to 0 before the nominal root, so a 15-tooth cutter shapes the
  // space bottom. Its tip reaches a_c + ρt = 21 + 17.5 = 38.5 on the centre line.
  const RingGeometry g = ringGeometry(ring(36, 35, 0, {{15, 0}}));
  EXPECT_TRUE(g.pointed);
  EXPECT_LT(spaceHalfAngle(g, g.rfNominal), 0);
  EXPECT_EQ(g.stats.flank.trochoid, 7);
  EXPECT_NEAR(g.rf, 38.5, 1e-4);
  const int n = g.stats.segmentsPerTooth;
  const int inv = g.stats.flank.involute;
  ASSERT_EQ(n, 1 + 2 * (inv + 7));
  std::vector<K> kinds = {K::Tip};
  kinds.insert(kinds.end(), inv, K::Involute);
  kinds.insert(kinds.end(), 14, K::Trochoid);
  kinds.insert(kinds.end(), inv, K::Involute);
  EXPECT_EQ(pitchKinds(g), kinds);
  // The two envelopes of space 1 meet on its centre line with no root arc between them.
  const double P = 2 * kPi / 36;
  const Point meet = g.outline[1 + inv + 6].p3;
  EXPECT_EQ(meet, g.outline[1 + inv + 7].p0);
  EXPECT_NEAR(meet.x, 38.5 * std::cos(P), 1e-4);
  EXPECT_NEAR(meet.y, 38.5 * std::sin(P), 1e-4);
  // The cutter only removes ring material: past J the space is wider than the involutes
  // would leave it.
  for (int i = 1 + inv; i < 1 + inv + 7; ++i) {
    for (int k = 0; k <= 8; ++k) {
      const Point q = bezierPoint(g.outline[i], k / 8.0);
      const double R = norm(q), side = std::fabs(std::atan2(q.y, q.x) - P);
      if (R > g.rb) {
        EXPECT_GE(side, std::max(0.0, spaceHalfAngle(g, R)) - 0.002 / R) << R;
      }
    }
  }
  EXPECT_LE(g.stats.maxFitError, 0.002);
  expectSoundRing(g);
}

TEST(RingGeometry, SpacesThatCloseBeforeTheCutterReachesThem) {
  // 30 teeth at 25° with shift 1: the involutes meet on the centre line at 34.2978, inside
  // the nominal root 34.5, and the 15-tooth cutter stops short of them.
  const RingGeometry g = ringGeometry(ring(30, 25, 1, {{15, 0}}));
  EXPECT_TRUE(g.pointed);
  EXPECT_NEAR(g.rf, 34.2978, 1e-4);
  EXPECT_NEAR(spaceHalfAngle(g, g.rf), 0, 1e-9);
  const double reach = internalCentreDistance(15, 0, 30, 1, 2, degrees(25)).a + 15 + 2.5;
  EXPECT_LT(reach, g.rf);
  EXPECT_EQ(pitchKinds(g), (std::vector<K>{K::Tip, K::Involute, K::Involute}));
  EXPECT_EQ(g.stats.flank.trochoid, 0);
  expectSoundRing(g);

  // At 20° the space is narrow but still open at the nominal root: involute to 34.5, then
  // a root arc in a corner. Without a meshing gear the default 12-tooth cutter is used.
  const RingGeometry h = ringGeometry(ring(30, 20, 1));
  EXPECT_TRUE(h.pointed);
  EXPECT_NEAR(h.rf, 34.5, 1e-12);
  EXPECT_EQ(pitchKinds(h),
            (std::vector<K>{K::Tip, K::Involute, K::Involute, K::Root, K::Involute, K::Involute}));
  const Bezier& root = h.outline[3];
  EXPECT_NEAR(norm(root.p0), 34.5, 1e-9);
  EXPECT_NEAR(std::atan2(root.p3.y, root.p3.x) - 2 * kPi / 30, spaceHalfAngle(h, 34.5), 1e-9);
  expectSoundRing(h);
}

TEST(RingGeometry, DefaultCutterTeeth) {
  EXPECT_EQ(defaultCutterTeeth(30), 12);
  EXPECT_EQ(defaultCutterTeeth(12), 4);
  EXPECT_EQ(defaultCutterTeeth(400), 160);
  EXPECT_EQ(defaultCutterTeeth(11), 3);
  EXPECT_EQ(defaultCutterTeeth(20), 8);  // 20/2.5 = 8, and 20 − 8 = 12
  // A cutter list with nothing that fits inside the ring falls back to the default one.
  const RingGeometry fallback = ringGeometry(ring(30, 20, 1, {{30, 0}, {2, 0}}));
  const RingGeometry byDefault = ringGeometry(ring(30, 20, 1));
  EXPECT_EQ(fallback.stats.totalSegments, byDefault.stats.totalSegments);
  EXPECT_EQ(fallback.outline.back().p3, byDefault.outline.back().p3);
}

TEST(RingGeometry, InternalCentreDistanceFollowsTheWorkingPressureAngle) {
  const double alpha = degrees(20);
  EXPECT_NEAR(internalCentreDistance(15, 0.3, 36, 0.3, 2, alpha).a, 21, 1e-12);
  for (double dx : {0.5, 1.0, -0.4}) {
    const double a = internalCentreDistance(15, 0, 36, dx, 2, alpha).a;
    const double aw = std::acos(21 * std::cos(alpha) / a);
    EXPECT_NEAR(std::tan(aw) - aw, involute(alpha) + 2 * std::tan(alpha) * dx / 21, 1e-12);
  }
}

TEST(RingGeometry, BacklashWidensTheSpacesAndExcessIsCapped) {
  RingParams p = ring(30, 20);
  const RingGeometry plain = ringGeometry(p);
  p.backlash = 0.6 / 2;  // 0.6 mm
  const RingGeometry wide = ringGeometry(p);
  EXPECT_NEAR(wide.dPsi, 0.01, 1e-12);
  EXPECT_NEAR(wide.psi - plain.psi, 0.01, 1e-12);
  expectSoundRing(wide);

  // 5 mm of backlash would leave a module-2 ring no teeth at all: the widening stops
  // where the teeth keep a 0.1·m land.
  p.backlash = 5.0 / 2;
  const RingGeometry capped = ringGeometry(p);
  EXPECT_LT(capped.dPsi, 5.0 / 60);
  EXPECT_GT(capped.dPsi, wide.dPsi);
  const double P = 2 * kPi / 30;
  EXPECT_GE((P / 2 - spaceHalfAngle(capped, capped.ra)) * capped.ra, 0.1 - 1e-9);
  expectSoundRing(capped);
}

TEST(RingGeometry, ThinRingTeethRaiseTheTipToKeepALand) {
  // A large shift with much backlash thins the ring teeth at the tip: the tip moves out
  // to where the tooth half-width is 0.05·m.
  RingParams p = ring(60, 20, 0.8);
  p.backlash = 1.2;
  const RingGeometry g = ringGeometry(p);
  const double P = 2 * kPi / 60;
  EXPECT_GT(g.ra, g.r + 2 * (0.8 - 1));
  EXPECT_NEAR((P / 2 - spaceHalfAngle(g, g.ra)) * g.ra, 0.1, 1e-9);
  expectSoundRing(g);
}

}  // namespace
}  // namespace cw
