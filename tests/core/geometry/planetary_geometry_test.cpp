// Planetary set geometry: automatic shifts, one carrier radius, radii of the three wheels,
// planet positions and the cache key.
#include "core/geometry/planetary_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/involute.h"
#include "outline_checks.h"

namespace cw {
namespace {

PlanetaryParams setOf(int sunN, int planetN, int ringN, int n, bool autoShift) {
  PlanetaryParams p;
  p.sunN = sunN;
  p.planetN = planetN;
  p.ringN = ringN;
  p.n = n;
  p.m = 2;
  p.alpha = degrees(20);
  // Both shifts read p.alpha, so it has to be set before them.
  p.xs = autoShift ? noUndercutShift(sunN, p.alpha) : 0;
  p.xp = autoShift ? noUndercutShift(planetN, p.alpha) : 0;
  p.rim = 3;  // 6 mm
  p.tol = 0.002;
  return p;
}

double toDegrees(double a) { return a * 180 / kPi; }

TEST(PlanetaryGeometry, DefaultSetWithAutoShift) {
  const PlanetaryParams p = setOf(12, 9, 30, 3, true);
  EXPECT_NEAR(p.xs, 0.2981, 5e-5);
  EXPECT_NEAR(p.xp, 0.4736, 5e-5);
  const PlanetarySetGeometry s = planetarySetGeometry(p);
  // For a ring of 12 + 2·9 = 30 teeth the balancing shift reduces to xs + 2·xp = 0.2981 + 0.9472.
  EXPECT_NEAR(s.xr, 1.2453, 5e-5);
  EXPECT_NEAR(toDegrees(s.alphaW), 27.721, 5e-4);
  EXPECT_NEAR(s.a, 22.2921, 5e-5);
  // Shortened tip: 12 + 2·(1 + 0.2981) = 14.5962, less the 0.2513 by which the shifts, 2·(xs + xp)
  // = 1.5434, exceed the real growth of the centre distance, 22.2921 − 21. The planet loses the
  // same amount.
  EXPECT_NEAR(s.sun.ra, 14.3449, 5e-5);
  EXPECT_NEAR(s.planet.ra, 11.6959, 5e-5);
  EXPECT_NEAR(s.ring.ra, 30.4907, 5e-5);
  EXPECT_NEAR(s.ring.rf, 34.8101, 5e-5);
  // The rim is measured from the nominal root: 30 + 2.5 + 2·1.2453 + 6 = 40.991. From the actual
  // root 34.8101 it would come to 40.810.
  EXPECT_NEAR(s.ring.rOut, 40.991, 5e-4);
  // The spaces close before the nominal root: the planet as cutter shapes their bottoms.
  EXPECT_TRUE(s.ring.pointed);
  EXPECT_LT(s.ring.rf, s.ring.rfNominal);
  ASSERT_FALSE(s.ring.loops.empty());
  EXPECT_TRUE(checks::isSoundToothedLoop(s.ring.loop(0), 0.004));
  // Both meshes at the carrier radius, with the same working angle.
  EXPECT_NEAR(s.planetRing.a, s.a, 1e-9);
  EXPECT_NEAR(s.planetRing.alphaW, s.alphaW, 1e-9);
  EXPECT_EQ(s.n, 3);
}

TEST(PlanetaryGeometry, DefaultSetWithoutShift) {
  const PlanetarySetGeometry s = planetarySetGeometry(setOf(12, 9, 30, 3, false));
  // Without shift the radii are the plain ones: a = 2·(12 + 9)/2 = 21, planet tip 9 + 2 = 11, ring
  // root 30 + 1.25·2 = 32.5, and 6 mm of rim on top.
  EXPECT_NEAR(s.a, 21, 1e-9);
  EXPECT_EQ(s.xr, 0);
  EXPECT_NEAR(s.alphaW, degrees(20), 1e-12);
  EXPECT_NEAR(s.planet.ra, 11, 1e-9);
  EXPECT_NEAR(s.ring.rf, 32.5, 1e-6);
  EXPECT_NEAR(s.ring.rOut, 38.5, 1e-6);
  EXPECT_NEAR(s.planetRing.a, 21, 1e-9);
}

// A ring that is not SN + 2·PN still builds: the balancing shift uses RN − PN.
TEST(PlanetaryGeometry, RingOffTheRuleStillBuilds) {
  const PlanetaryParams p = setOf(12, 9, 33, 3, true);
  const PlanetarySetGeometry s = planetarySetGeometry(p);
  // RN − PN is 24 here while SN + PN is 21, so xs + 2·xp would no longer match; the sun mesh alone
  // sets alphaW and the ring's shift follows from it.
  const double expected =
      p.xp + (involute(s.alphaW) - involute(p.alpha)) * (33 - 9) / (2 * std::tan(p.alpha));
  EXPECT_NEAR(s.xr, expected, 1e-12);
  EXPECT_TRUE(std::isfinite(s.ring.rf));
  EXPECT_FALSE(s.ring.outline.empty());
}

TEST(PlanetaryGeometry, BacklashIsSharedAndGivesBothLags) {
  PlanetaryParams p = setOf(12, 9, 30, 3, true);
  p.backlash = 0.1;  // 0.2 mm
  const PlanetarySetGeometry s = planetarySetGeometry(p);
  // Half the whole play of 0.2 mm on the planet's and on the ring's reference circle.
  EXPECT_NEAR(s.lagPlanet, 0.1 / 9, 2e-5);
  EXPECT_NEAR(s.lagRing, 0.1 / 30, 2e-5);
  EXPECT_GT(s.sun.dPsi, 0);
  EXPECT_GT(s.planet.dPsi, 0);
  EXPECT_GT(s.ring.dPsi, 0);
}

struct AnglesCase {
  int sunN, ringN, n;
  std::vector<double> degrees;
  bool equal;
};

TEST(PlanetaryGeometry, PlanetAnglesOnTheNearestMeshingPositions) {
  // Planets can sit only at multiples of 360°/(SN + RN). With 12 and 30 a step is 8.571°: five
  // planets want 72°, or 8.4 steps, and get 8, which is 68.571°. Four want 10.5 and 31.5 steps and
  // get 11 and 31. The spacing is equal when n divides SN + RN, as 3 divides 42.
  const std::vector<AnglesCase> cases = {
      {12, 30, 3, {0, 120, 240}, true},
      {12, 30, 4, {0, 94.286, 180, 265.714}, false},
      {12, 30, 5, {0, 68.571, 145.714, 214.286, 291.429}, false},
      {20, 40, 6, {0, 60, 120, 180, 240, 300}, true},
      {12, 30, 1, {0}, true},
  };
  for (const AnglesCase& c : cases) {
    const PlanetAngles a = planetAngles(c.sunN, c.ringN, c.n);
    // Has to stop the test on a mismatch, since the loop below indexes a.angles by the expected
    // size.
    ASSERT_EQ(a.angles.size(), c.degrees.size()) << c.n;
    for (std::size_t i = 0; i < c.degrees.size(); ++i)
      EXPECT_NEAR(toDegrees(a.angles[i]), c.degrees[i], 5e-4) << c.n << " planets, #" << i;
    EXPECT_EQ(a.equal, c.equal) << c.n;
  }
}

// Neighbouring planets' tip circles: 2a·sin(π/n) − 2·ra.
TEST(PlanetaryGeometry, TipGapOfSixPlanetsWithAndWithoutShift) {
  const PlanetarySetGeometry plain = planetarySetGeometry(setOf(20, 10, 40, 6, false));
  // 2·30·sin 30° − 2·12 = 6.
  EXPECT_NEAR(2 * plain.a * std::sin(kPi / 6) - 2 * plain.planet.ra, 6, 1e-9);
  // Only the planet is shifted, as 20 teeth need none; its tip radius grows by more than the wider
  // carrier radius gives back, so the gap shrinks.
  const PlanetarySetGeometry shifted = planetarySetGeometry(setOf(20, 10, 40, 6, true));
  EXPECT_NEAR(2 * shifted.a * std::sin(kPi / 6) - 2 * shifted.planet.ra, 5.2373, 5e-5);
}

TEST(PlanetaryGeometry, ExtremeCountsBuildFinite) {
  // Three of these rings break SN + 2·PN, and in the last one RN − PN is negative. The test asks
  // only for finite values and non-empty outlines, not for sound loops.
  const std::vector<PlanetaryParams> sets = {
      setOf(40, 4, 12, 1, true),  // ring smaller than the sun
      setOf(4, 4, 12, 12, true),  // twelve planets that collide
      setOf(300, 300, 400, 2, true),
      setOf(4, 300, 12, 3, false),
  };
  for (const PlanetaryParams& p : sets) {
    const PlanetarySetGeometry s = planetarySetGeometry(p);
    EXPECT_TRUE(std::isfinite(s.a) && std::isfinite(s.xr) && std::isfinite(s.ring.rf) &&
                std::isfinite(s.ring.rOut) && std::isfinite(s.lagPlanet))
        << p.sunN << "/" << p.planetN << "/" << p.ringN;
    EXPECT_FALSE(s.sun.outline.empty());
    EXPECT_FALSE(s.ring.outline.empty());
  }
}

TEST(PlanetaryGeometry, CacheKeyTakesEveryInput) {
  const PlanetaryParams base = setOf(12, 9, 30, 3, true);
  const CacheKey k = planetaryCacheKey(base);
  EXPECT_EQ(k.kind(), CacheKind::Planetary);
  // One copy per input, each changed in a single field below. A copy left unchanged would equal
  // the base key and fail, so the count and the assignments have to grow together when a field is
  // added.
  std::vector<PlanetaryParams> changed(11, base);
  changed[0].sunN = 13;
  changed[1].planetN = 10;
  changed[2].ringN = 31;
  changed[3].n = 4;
  changed[4].m = 2.5;
  changed[5].alpha = degrees(25);
  changed[6].xs = 0.1;
  changed[7].xp = 0.1;
  changed[8].rim = 4;
  changed[9].backlash = 0.05;
  changed[10].tol = 0.01;
  for (std::size_t i = 0; i < changed.size(); ++i) EXPECT_NE(planetaryCacheKey(changed[i]), k) << i;
}

}  // namespace
}  // namespace cw
