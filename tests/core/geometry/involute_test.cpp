// The involute function and its inverse, the no-undercut shift, transverse values and the
// tolerance rule.
#include "core/geometry/involute.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/bezier.h"
#include "geometry_fixtures.h"

namespace cw {
namespace {

using geometry_test::kDeg;

TEST(Involute, InverseRecoversTheAngleOverTheWholeRange) {
  EXPECT_EQ(inverseInvolute(0), 0);
  EXPECT_NEAR(involute(20 * kDeg), 0.014904383867336446, 1e-15);
  // Steps from 0.001 to 1.4 rad, about 80°, so both the flat start and the steep part of the curve
  // are inverted.
  for (int i = 1; i <= 1400; ++i) {
    const double a = i * 0.001;
    EXPECT_NEAR(inverseInvolute(involute(a)), a, 1e-12) << a;
  }
  // The ends get a looser bound: at 1e-4 the involute is only about 3.3e-13, roughly a³/3, and at
  // 1.5 it climbs steeply towards its pole at π/2.
  for (double a : {1e-4, 1.45, 1.5}) EXPECT_NEAR(inverseInvolute(involute(a)), a, 1e-10);
  EXPECT_NEAR(inverseInvolute(-involute(0.4)), -0.4, 1e-12);
  EXPECT_TRUE(std::isfinite(inverseInvolute(1e6)));
}

TEST(Involute, NoUndercutShift) {
  EXPECT_NEAR(noUndercutShift(8, 20 * kDeg), 0.5321, 5e-5);
  EXPECT_NEAR(noUndercutShift(15, 20 * kDeg), 0.1227, 5e-5);
  // 1 − 40·sin²(20°)/2 is about −1.34, so the shift is held at 0; with 8 teeth the same sum gives
  // 0.5321.
  EXPECT_EQ(noUndercutShift(40, 20 * kDeg), 0);
}

TEST(Involute, TransverseValuesOfHelicalWheels) {
  const TransverseValues t = transverseValues(2, 20 * kDeg, 0.5, 20 * kDeg);
  // The transverse module is 2 / cos 20° = 2.1284, and 15 times that is 31.925.
  EXPECT_NEAR(15 * t.m, 31.925, 5e-4);  // reference diameter of 15 teeth
  EXPECT_NEAR(std::tan(t.alpha), std::tan(20 * kDeg) / std::cos(20 * kDeg), 1e-15);
  EXPECT_NEAR(t.x * t.m, 0.5 * 2, 1e-15);  // the physical shift is unchanged
  const TransverseValues spur = transverseValues(2, 20 * kDeg, 0.5, 0);
  EXPECT_EQ(spur.m, 2);
  EXPECT_EQ(spur.alpha, 20 * kDeg);
  EXPECT_EQ(spur.x, 0.5);
}

TEST(Involute, ToleranceRule) {
  struct Case {
    double setting, module, expected;
  };
  // The expected values follow a cap of 0.02 times the module and a floor of 0.0001. In the last
  // row the cap would be 0.00002, so the floor wins.
  const Case cases[] = {{0.002, 0.05, 0.001},
                        {0.05, 2, 0.04},
                        {0.00001, 2, 0.0001},
                        {0.002, 2, 0.002},
                        {0.002, 0.001, 0.0001}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(fitTolerance(c.setting, c.module), c.expected) << c.setting << " " << c.module;
}

}  // namespace
}  // namespace cw
