// The cutter envelope table: depth on the space's centre line and symmetry of the fold.
#include "core/geometry/ring_cutter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"

namespace cw {
namespace {

TEST(CutterEnvelope, CentreLineReachesTheCutterTipForEveryRing) {
  // An unshifted cutter stands at a_c = m·(N − Nc)/2 and reaches a_c + m·Nc/2 + 1.25·m,
  // the ring's nominal root, on the centre line. The swing's middle position only lands
  // on the centre line to rounding, so this holds only if edges crossing the centre line
  // are counted there.
  for (int N = 12; N <= 60; ++N) {
    const int Nc = defaultCutterTeeth(N);
    const CutterEnvelope e = cutterEnvelope(N, 2, degrees(20), 0, {{Nc, 0}});
    SCOPED_TRACE(N);
    ASSERT_EQ(e.radius.size(), 1501u);
    EXPECT_NEAR(e.at(0), N + 2.5, 1e-6);
    EXPECT_NEAR(e.halfPitch, kPi / N, 1e-15);
    // The tip is the deepest part of the cutter.
    for (double r : e.radius) EXPECT_LE(r, N + 2.5 + 1e-9);
  }
}

TEST(CutterEnvelope, InterpolatesAndClampsAndSkipsCuttersThatCannotRoll) {
  const CutterEnvelope e = cutterEnvelope(36, 2, degrees(35), 0, {{15, 0}});
  const double bin = e.halfPitch / CutterEnvelope::kBins;
  EXPECT_NEAR(e.at(100.5 * bin), (e.radius[100] + e.radius[101]) / 2, 1e-12);
  EXPECT_EQ(e.at(-1), e.radius[0]);
  EXPECT_EQ(e.at(10), e.radius[1500]);
  // Two cutters write the larger reach of both into one table.
  const CutterEnvelope small = cutterEnvelope(36, 2, degrees(35), 0, {{9, 0}});
  const CutterEnvelope both = cutterEnvelope(36, 2, degrees(35), 0, {{15, 0}, {9, 0}});
  for (int i = 0; i <= CutterEnvelope::kBins; i += 50) {
    EXPECT_EQ(both.radius[i], std::max(e.radius[i], small.radius[i]));
  }
  // A "cutter" as large as the ring, or with fewer than 3 teeth, cuts nothing.
  for (double r : cutterEnvelope(36, 2, degrees(35), 0, {{36, 0}, {2, 0}}).radius) {
    EXPECT_EQ(r, 0);
  }
}

}  // namespace
}  // namespace cw
