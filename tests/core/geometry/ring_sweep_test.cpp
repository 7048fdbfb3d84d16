// Every ring across the allowed parameter ranges gives finite, closed, simple loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/involute.h"
#include "core/geometry/ring_geometry.h"
#include "outline_checks.h"

namespace cw {
namespace {

struct Case {
  int N;
  double m, alphaDeg, x, backlashMm, curveTol, rimMm;
  std::vector<RingCutter> cutters;
};

void expectSound(const Case& c) {
  ::testing::Message what;
  what << "N " << c.N << " m " << c.m << " α " << c.alphaDeg << "° x " << c.x << " backlash "
       << c.backlashMm << " tol " << c.curveTol << " rim " << c.rimMm << " cutters";
  for (const RingCutter& k : c.cutters) what << " " << k.N << "/" << k.x;
  SCOPED_TRACE(what);
  RingParams p;
  p.N = c.N;
  p.m = c.m;
  p.alpha = degrees(c.alphaDeg);
  p.x = c.x;
  p.backlash = c.backlashMm / c.m;
  p.rim = c.rimMm / c.m;
  p.tol = fitTolerance(c.curveTol, c.m);
  p.cutters = c.cutters;
  const RingGeometry g = ringGeometry(p);
  ASSERT_EQ(g.loops.size(), 2u);
  ASSERT_EQ(g.types.size(), g.outline.size());
  for (double v : {g.ra, g.rf, g.rOut, g.psi, g.dPsi, g.stats.maxFitError}) {
    ASSERT_TRUE(std::isfinite(v));
  }
  EXPECT_GT(g.ra, 0);
  EXPECT_GE(g.rf, g.ra);
  EXPECT_GT(g.rOut, g.rf);
  EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 0.002 * c.m));
  EXPECT_TRUE(checks::isClosedChain(g.loop(1)));
  // The cutter envelope is a table with a finite resolution, so at the finest tolerances
  // its fit may stop at the depth cap; the involute fits always meet the tolerance.
  if (!g.pointed) {
    EXPECT_LE(g.stats.maxFitError, *p.tol);
  }
}

// Small deterministic generator so the sample is the same on every run.
struct Lcg {
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  std::size_t next(std::size_t n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((s >> 33) % n);
  }
  template <class T>
  T pick(const std::vector<T>& v) {
    return v[next(v.size())];
  }
};

TEST(RingSweep, CornersOfTheRanges) {
  for (int N : {12, 13, 400}) {
    for (double m : {0.05, 100.0}) {
      for (double alpha : {10.0, 35.0}) {
        for (double x : {-1.0, 2.0}) {
          for (double backlash : {0.0, 5.0}) {
            // No meshing gear, the smallest pinion strongly shifted, the largest one
            // shifted the other way.
            const std::vector<std::vector<RingCutter>> cutterSets = {{}, {{4, 2}}, {{N - 1, -1}}};
            for (const auto& cutters : cutterSets) {
              expectSound({N, m, alpha, x, backlash, 0.002, 6, cutters});
              if (::testing::Test::HasFailure()) return;
            }
          }
        }
      }
    }
  }
}

TEST(RingSweep, SparseSampleWithAndWithoutCutters) {
  const std::vector<int> teeth = {12, 13, 16, 21, 30, 36, 47, 80, 150, 400};
  const std::vector<double> modules = {0.05, 0.2, 1, 2, 6, 25, 100};
  const std::vector<double> alphas = {10, 14.5, 20, 22.5, 25, 28, 30, 32, 35};
  const std::vector<double> shifts = {-1, -0.6, -0.2, 0, 0.3, 0.7, 1, 1.4, 2};
  const std::vector<double> backlashes = {0, 0, 0.05, 0.3, 1, 5};
  const std::vector<double> tolerances = {0.0001, 0.002, 0.01, 0.05};
  const std::vector<double> rims = {0.5, 6, 30};
  const std::vector<double> cutterShifts = {-1, -0.3, 0, 0.5, 1, 2};
  Lcg rng;
  for (int i = 0; i < 160; ++i) {
    Case c{rng.pick(teeth),      rng.pick(modules),    rng.pick(alphas), rng.pick(shifts),
           rng.pick(backlashes), rng.pick(tolerances), rng.pick(rims),   {}};
    const std::size_t cutters = rng.next(3);  // none, one or two meshing gears
    for (std::size_t k = 0; k < cutters; ++k) {
      // 4 … N − 1 teeth, biased towards both ends of the range.
      const int span = c.N - 4;
      const std::size_t kind = rng.next(3);
      const int n = kind == 0   ? 4 + static_cast<int>(rng.next(3))
                    : kind == 1 ? c.N - 1 - static_cast<int>(rng.next(3))
                                : 4 + static_cast<int>(rng.next(static_cast<std::size_t>(span)));
      c.cutters.push_back({std::min(n, c.N - 1), rng.pick(cutterShifts)});
    }
    expectSound(c);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace cw
