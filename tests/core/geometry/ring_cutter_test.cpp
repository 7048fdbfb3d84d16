// The cutter envelope table: depth on the space's centre line, the fold, and the whole table
// against a plain raster of every swept edge.
#include "core/geometry/ring_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/centre_distance.h"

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

TEST(CutterSweep, EveryPositionHasTheCutterTipWhereTheRollPutsIt) {
  // The middle vertex of the tooth is its tip's centre: at position k the cutter's centre
  // stands at angle λ on the centre distance, turned by −λ·(N − Nc)/Nc, so the tip's centre
  // lies r_tip beyond it along that turn. Both halves of the swing, worked out here from
  // the roll alone.
  const int N = 30, Nc = 9;
  const double m = 2, alpha = degrees(20), x = 1.2453, xc = 0.4736;
  const auto sweep = cutterSweep(N, m, alpha, x, {Nc, xc});
  ASSERT_EQ(sweep.size(), 1201u);
  const double ac = internalCentreDistance(Nc, xc, N, x, m, alpha).a;
  const double rTip = m * Nc / 2 + m * (1.25 + xc);
  const double pitch = 2 * kPi / N;
  for (std::size_t k = 0; k < sweep.size(); ++k) {
    ASSERT_EQ(sweep[k].size(), 137u);
    const double lambda = -3 * pitch + 6 * pitch * static_cast<double>(k) / 1200;
    const double phi = -lambda * (N - Nc) / Nc;
    const double X = ac * std::cos(lambda) + rTip * std::cos(phi);
    const double Y = ac * std::sin(lambda) + rTip * std::sin(phi);
    const CutterSweepPoint tip = sweep[k][68];
    SCOPED_TRACE(k);
    EXPECT_NEAR(tip.r, std::hypot(X, Y), 1e-9);
    EXPECT_NEAR(tip.angle, std::atan2(Y, X), 1e-9);
    // Neighbouring vertices stay neighbours on either side of the middle.
    if (k > 0) {
      EXPECT_NEAR(sweep[k][0].r, sweep[k - 1][0].r, 0.05);
      EXPECT_NEAR(sweep[k][0].angle, sweep[k - 1][0].angle, 0.01);
    }
  }
}

// Every bin between an edge's ends (folded onto |angle|, split where it crosses the centre
// line) takes the radius interpolated along the edge; nothing is skipped.
std::vector<double> plainRaster(int N, double m, double alpha, double x,
                                const std::vector<RingCutter>& cutters) {
  constexpr int last = CutterEnvelope::kBins;
  const double scale = last / (kPi / N);
  std::vector<double> table(last + 1, 0.0);
  auto raise = [&](double b0, double r0, double b1, double r1) {
    if (b0 > b1) {
      std::swap(b0, b1);
      std::swap(r0, r1);
    }
    const auto from = static_cast<int>(std::ceil(b0));
    const int to = std::min(last, static_cast<int>(std::floor(b1)));
    for (int i = std::max(0, from); i <= to; ++i) {
      const double r = b1 - b0 > 1e-12 ? r0 + (r1 - r0) * (i - b0) / (b1 - b0) : std::max(r0, r1);
      table[i] = std::max(table[i], r);
    }
  };
  auto edge = [&](CutterSweepPoint a, CutterSweepPoint b) {
    const double ba = a.angle * scale, bb = b.angle * scale;
    if ((ba < 0) != (bb < 0) && std::fabs(a.angle) + std::fabs(b.angle) < kPi) {
      const double rc = a.r + (b.r - a.r) * ba / (ba - bb);
      raise(std::fabs(ba), a.r, 0, rc);
      raise(0, rc, std::fabs(bb), b.r);
    } else {
      raise(std::fabs(ba), a.r, std::fabs(bb), b.r);
    }
  };
  for (const RingCutter& cutter : cutters) {
    const auto sweep = cutterSweep(N, m, alpha, x, cutter);
    for (std::size_t k = 0; k < sweep.size(); ++k) {
      const auto& here = sweep[k];
      for (std::size_t i = 0; i < here.size(); ++i) {
        edge(here[i], here[(i + 1) % here.size()]);
        if (k > 0) edge(sweep[k - 1][i], here[i]);
      }
    }
  }
  return table;
}

TEST(CutterEnvelope, TheWholeTableEqualsAPlainRasterOfTheSweep) {
  struct Case {
    int N;
    double alpha, x;
    std::vector<RingCutter> cutters;
  };
  const Case cases[] = {
      {12, degrees(20), 0, {{4, 0}}},
      {30, degrees(20), 0, {{12, 0}}},
      {36, degrees(35), 0.3, {{15, 0}, {9, -0.2}}},
      {60, degrees(14.5), -0.4, {{24, 0.5}}},
      {25, degrees(25), 0.8, {{3, 0}, {17, 0}, {24, 0}}},
      {30, degrees(20), 1.2453, {{9, 0.4736}}},  // the default planetary set's planet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    const CutterEnvelope e = cutterEnvelope(c.N, 2, c.alpha, c.x, c.cutters);
    const std::vector<double> plain = plainRaster(c.N, 2, c.alpha, c.x, c.cutters);
    ASSERT_EQ(e.radius.size(), plain.size());
    int reached = 0, differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] > 0) ++reached;
      if (std::fabs(e.radius[i] - plain[i]) > 1e-9) ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(reached, 0);
  }
}

}  // namespace
}  // namespace cw
