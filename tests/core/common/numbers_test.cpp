// Rounding and shortest fixed-point text.
#include "core/common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cw {
namespace {

TEST(RoundHalfUp, HalvesGoTowardsPositiveInfinity) {
  EXPECT_EQ(roundHalfUp(10.5), 11.0);
  EXPECT_EQ(roundHalfUp(-2.5), -2.0);
  EXPECT_EQ(roundHalfUp(2.5), 3.0);
  EXPECT_EQ(roundHalfUp(-2.6), -3.0);
  // The largest double below a half, and its neighbours around other integers.
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0.0);
  EXPECT_EQ(roundHalfUp(std::nextafter(1.5, 0.0)), 1.0);
  EXPECT_EQ(roundHalfUp(-0.49999999999999994), 0.0);
  EXPECT_EQ(roundHalfUp(std::nextafter(-1.5, 0.0)), -1.0);
  // Beyond 2^52 every double is an integer and stays as it is.
  EXPECT_EQ(roundHalfUp(4503599627370497.0), 4503599627370497.0);
  EXPECT_EQ(roundHalfUp(-4503599627370497.0), -4503599627370497.0);
}

TEST(FormatFixed, WritesShortestFormWithoutExponentOrNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.0, 4, "1"},
      {1.23456, 4, "1.2346"},
      {-0.00001, 4, "0"},
      {-1.5, 0, "-1"},
      {0.1, 5, "0.1"},
      {1e21, 4, "1000000000000000000000"},
      {123.45000001, 6, "123.45"},
      {-7.25, 1, "-7.2"},
      {2.5e-7, 6, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, NonFiniteBecomesZero) {
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 4), "0");
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 4), "0");
}

}  // namespace
}  // namespace cw
