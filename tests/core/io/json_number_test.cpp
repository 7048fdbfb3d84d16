// The file's number text: the form of each magnitude, and the digits against the standard
// library's shortest conversion for doubles across the whole range.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/io/json_number.h"

namespace cw {
namespace {

TEST(JsonNumberText, WritesEachMagnitudeInTheFilesForm) {
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {15, "15"},
      {-2, "-2"},
      {20 * 3.14159265358979323846 / 180, "0.3490658503988659"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.002, "0.002"},
      {1e-6, "0.000001"},
      {1.5e-6, "0.0000015"},
      {1e-7, "1e-7"},
      {-2.5e-8, "-2.5e-8"},
      {123456.789, "123456.789"},
      {9007199254740993.0, "9007199254740992"},
      {1e20, "100000000000000000000"},
      {1.5e20, "150000000000000000000"},
      {1e21, "1e+21"},
      {1.25e22, "1.25e+22"},
      {5e-324, "5e-324"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {INFINITY, "null"},
      {-INFINITY, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonNumberText(c.x), c.text) << c.text;
}

// Significant digits and the power of ten of the first digit, from either form.
struct Canonical {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool operator==(const Canonical&) const = default;
};

Canonical canonical(const std::string& text) {
  Canonical c;
  std::string mantissa = text;
  int exp = 0;
  if (const auto e = text.find_first_of("eE"); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exp = std::stoi(text.substr(e + 1));
  }
  if (!mantissa.empty() && mantissa[0] == '-') {
    c.negative = true;
    mantissa.erase(0, 1);
  }
  const auto dot = mantissa.find('.');
  const int intDigits = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot);
  if (dot != std::string::npos) mantissa.erase(dot, 1);
  std::size_t lead = 0;
  while (lead + 1 < mantissa.size() && mantissa[lead] == '0') ++lead;
  c.digits = mantissa.substr(lead);
  c.exponent = intDigits - 1 - static_cast<int>(lead) + exp;
  while (c.digits.size() > 1 && c.digits.back() == '0') c.digits.pop_back();
  return c;
}

std::string standardShortest(double x) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  return std::string(buffer, r.ptr);
}

TEST(JsonNumberText, DigitsAreTheShortestNearestOnesOverTheWholeRange) {
  std::mt19937_64 random(20240613);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    double x;
    if (i % 2 == 0) {
      // Any bit pattern: subnormals, powers of two and the largest values included.
      const std::uint64_t bits = random();
      std::memcpy(&x, &bits, sizeof x);
    } else {
      // Numbers a design holds: lengths and angles with a few decimals, and their sums.
      x = static_cast<double>(random() % 2000000) / 1000.0 * (i % 3 ? 0.017453292519943295 : 1);
    }
    if (!std::isfinite(x) || x == 0) continue;
    const std::string ours = jsonNumberText(x);
    ASSERT_EQ(canonical(ours), canonical(standardShortest(x))) << ours;
    // And it reads back as the same double.
    double back = 0;
    std::from_chars(ours.data(), ours.data() + ours.size(), back);
    ASSERT_EQ(back, x) << ours;
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

TEST(JsonNumberText, PowersOfTwoAndTenKeepTheirShortForms) {
  for (int e = -1074; e <= 1023; ++e) {
    const double x = std::ldexp(1.0, e);
    ASSERT_EQ(canonical(jsonNumberText(x)), canonical(standardShortest(x))) << e;
  }
  for (int e = -300; e <= 300; ++e) {
    const double x = std::pow(10.0, e);
    ASSERT_EQ(canonical(jsonNumberText(x)), canonical(standardShortest(x))) << e;
  }
}

}  // namespace
}  // namespace cw
