// Angle wrapping: the half-open range, its closed end, and angles many turns away.
#include "core/common/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cw {
namespace {

TEST(WrapAngle, LandsInTheHalfOpenTurnAroundZero) {
  const struct {
    double angle;
    double wrapped;
  } cases[] = {
      {0, 0},
      {1.25, 1.25},  // inside: unchanged, to the bit
      {-1.25, -1.25},
      {kPi, kPi},
      {-kPi, kPi},  // the open end goes to the closed one
      {3 * kPi, kPi},
      {-3 * kPi, kPi},
      {degrees(190), degrees(-170)},
      {degrees(-190), degrees(170)},
      {degrees(720 + 30), degrees(30)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(wrapAngle(c.angle), c.wrapped, 1e-12) << c.angle;
    EXPECT_GT(wrapAngle(c.angle), -kPi) << c.angle;
    EXPECT_LE(wrapAngle(c.angle), kPi) << c.angle;
  }
  EXPECT_EQ(wrapAngle(1.25), 1.25);
  EXPECT_EQ(wrapAngle(-kPi), kPi);
  for (double big : {1e6, -1e6, 12345.678}) {
    const double w = wrapAngle(big);
    EXPECT_GT(w, -kPi);
    EXPECT_LE(w, kPi);
    EXPECT_NEAR(std::remainder(big - w, 2 * kPi), 0, 1e-9) << big;
  }
  EXPECT_TRUE(std::isnan(wrapAngle(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace cw
