// Rounding, number text and the locale-free number reader.
#include "core/common/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace cw {
namespace {

// Checks the number helpers with fixed tables of edge cases and with two random runs. The rounding
// rule is tested first because its direction for halves shows up again in the formatted texts. The
// reader is compared with strtod, and the shortest-text writer is then checked by reading its
// output back through that same reader, so a fault in the reader can show up in both places. The
// random generators have fixed seeds, which makes a failure repeatable.
TEST(RoundHalfUp, HalvesGoTowardsPositiveInfinity) {
  EXPECT_EQ(roundHalfUp(10.5), 11.0);
  EXPECT_EQ(roundHalfUp(-2.5), -2.0);
  EXPECT_EQ(roundHalfUp(2.5), 3.0);
  EXPECT_EQ(roundHalfUp(-2.6), -3.0);
  // The largest double below a half, and its neighbours around other integers.
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0.0);
  // Taking floor(x + 0.5) would not do for the value just above: 0.49999999999999994 + 0.5 is
  // rounded to 1.0 before the floor sees it, and the answer would be 1 instead of 0.
  EXPECT_EQ(roundHalfUp(std::nextafter(1.5, 0.0)), 1.0);
  EXPECT_EQ(roundHalfUp(-0.49999999999999994), 0.0);
  EXPECT_EQ(roundHalfUp(std::nextafter(-1.5, 0.0)), -1.0);
  // Beyond 2^52 every double is an integer and stays as it is.
  EXPECT_EQ(roundHalfUp(4503599627370497.0), 4503599627370497.0);
  // Adding 0.5 would do harm here too: the sum lies midway between two doubles and goes to the
  // even one, -4503599627370496.
  EXPECT_EQ(roundHalfUp(-4503599627370497.0), -4503599627370497.0);
}

TEST(FormatFixed, WritesShortestFormWithoutExponentOrNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Halves go up here as well: -7.25 with one decimal is -72.5 tenths, which becomes -72 and
  // prints as -7.2. A value that rounds to nothing loses its sign, so -0.00001 gives "0", and
  // large values are written out in full.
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

// Unlike formatFixed, the number of decimals is kept whatever the value: 0.996 is 99.6 hundredths,
// rounds to 100 and prints as "1.00". Infinity also becomes a zero with its decimals.
TEST(FormatDecimals, KeepsTrailingZeros) {
  EXPECT_EQ(formatDecimals(0.996, 2), "1.00");
  EXPECT_EQ(formatDecimals(1.5, 2), "1.50");
  EXPECT_EQ(formatDecimals(-0.001, 2), "0.00");
  EXPECT_EQ(formatDecimals(12.3456, 3), "12.346");
  EXPECT_EQ(formatDecimals(7, 0), "7");
  EXPECT_EQ(formatDecimals(std::numeric_limits<double>::infinity(), 2), "0.00");
}

TEST(ReadNumberPrefix, ReadsTheLongestLeadingNumber) {
  struct Case {
    const char* text;
    std::size_t used;
    double value;
  };
  // The middle column is the number of characters consumed. An exponent counts only if digits
  // follow, so "1e+" stops after the 1, and a comma ends the number. Values out of range are still
  // consumed whole: "1e400" uses 5 characters and gives infinity, "1e-400" gives 0.
  const Case cases[] = {
      {"12.5", 4, 12.5},
      {"-3", 2, -3},
      {"+.5", 3, 0.5},
      {"5.", 2, 5},
      {"1e3", 3, 1000},
      {"2.5E-2x", 6, 0.025},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"7-8", 1, 7},
      {"1.2.3", 3, 1.2},
      {"0.001", 5, 0.001},
      {"-0", 2, -0.0},
      {"00012", 5, 12},
      {"1,5", 1, 1},
      {"3 4", 1, 3},
      {"1e400", 5, std::numeric_limits<double>::infinity()},
      {"-1e400", 6, -std::numeric_limits<double>::infinity()},
      {"1e-400", 6, 0},
      {"4.9e-324", 8, 4.9e-324},
      {"1.7976931348623157e308", 22, 1.7976931348623157e308},
      {"12345678901234567890123", 23, 1.2345678901234567e22},
  };
  for (const Case& c : cases) {
    // A value found in no row, so a reader that forgets to write its result is noticed.
    double value = -99;
    EXPECT_EQ(readNumberPrefix(c.text, value), c.used) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // -0.0 and 0.0 compare equal, so the table cannot tell them apart; only the sign bit can.
  EXPECT_TRUE(std::signbit([] {
    double v = 1;
    readNumberPrefix("-0.0", v);
    return v;
  }()));
}

TEST(ReadNumberPrefix, ReadsNothingWhereNoNumberStarts) {
  for (const char* text : {"", "-", "+", ".", "-.", "e5", "abc", " 1", "nan", "inf"}) {
    double value = 42;
    // On failure the output must keep its old value, here 42. strtod would accept " 1", "nan" and
    // "inf"; this reader takes neither leading space nor words.
    EXPECT_EQ(readNumberPrefix(text, value), 0u) << text;
    EXPECT_EQ(value, 42) << text;
  }
}

TEST(ParseNumber, WholeTextOnly) {
  EXPECT_EQ(parseNumber("-1.25e1"), -12.5);
  EXPECT_FALSE(parseNumber("1.5mm"));
  EXPECT_FALSE(parseNumber(" 1.5"));
  EXPECT_FALSE(parseNumber(""));
}

// The C library's strtod in the "C" locale is an independent, correctly rounded reader:
// random digit strings, long and short, with and without exponents, must read the same.
TEST(ReadNumberPrefix, AgreesWithTheCLibraryOnRandomDecimals) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 25);
  std::uniform_int_distribution<int> exponent(-330, 310);
  for (int i = 0; i < 20000; ++i) {
    std::string text = (i % 3 == 0) ? "-" : "";
    // Gives 0 to 11 digits before the point, 0 when the length drawn is 12 or 24. At least one
    // digit always follows the point, so every text is a valid number and must be consumed to its
    // end.
    const int before = length(random) % 12;
    for (int k = 0; k < before; ++k) text += static_cast<char>('0' + digit(random));
    text += '.';
    const int after = length(random);
    for (int k = 0; k < after; ++k) text += static_cast<char>('0' + digit(random));
    // Exponents from -330 to 310 reach past both ends of the double range, so underflow and
    // overflow are compared as well.
    if (i % 2 == 0) text += "e" + std::to_string(exponent(random));
    double ours = 0;
    ASSERT_EQ(readNumberPrefix(text, ours), text.size()) << text;
    EXPECT_EQ(ours, std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(ShortestNumberText, ReadsBackExactlyAndIsShort) {
  EXPECT_EQ(shortestNumberText(0.1), "0.1");
  EXPECT_EQ(shortestNumberText(-2.5), "-2.5");
  EXPECT_EQ(shortestNumberText(1e21), "1e+21");
  EXPECT_EQ(shortestNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(shortestNumberText(-std::numeric_limits<double>::infinity()), "-Infinity");
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> scale(-300, 300);
  for (int i = 0; i < 3000; ++i) {
    // ldexp scales by a power of two, which spreads the values over many magnitudes while keeping
    // the random bits of the mantissa.
    const double x = std::ldexp(mantissa(random), scale(random));
    const std::string text = shortestNumberText(x);
    double back = 0;
    ASSERT_EQ(readNumberPrefix(text, back), text.size()) << text;
    EXPECT_EQ(back, x) << text;
    // Shortest: one significant digit fewer, written by the C library, reads as
    // another number.
    std::string digits = text.substr(0, text.find('e'));
    // Counts the significant digits. For "-0.00125" removing the point leaves "-000125", then the
    // sign and the leading zeros go, and "125" gives a precision of 3. Trailing zeros only hold
    // places and are dropped too. A zero would leave an empty string and skip the check.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    if (digits[0] == '-') digits.erase(0, 1);
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    const int precision = static_cast<int>(digits.size());
    if (precision > 1) {
      char fewer[400];
      std::snprintf(fewer, sizeof fewer, "%.*g", precision - 1, x);
      EXPECT_NE(std::strtod(fewer, nullptr), x) << text;
    }
  }
}

TEST(RoundSignificant, KeepsTheLeadingDigits) {
  EXPECT_EQ(roundSignificant(1234567.89, 7), 1234568);
  EXPECT_EQ(roundSignificant(-0.000123456789, 3), -0.000123);
  // Infinity and zero have no leading digit to count from; both give 0.
  EXPECT_EQ(roundSignificant(std::numeric_limits<double>::infinity(), 7), 0);
  EXPECT_EQ(roundSignificant(0, 7), 0);
}

}  // namespace
}  // namespace cw
