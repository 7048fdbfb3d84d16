// Rounding and number-to-text rules shared by every writer.
#include "core/common/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace cw {

// x + 0.5 can round up by itself (0.49999999999999994 + 0.5 is 1). The fraction
// x - floor(x) is exact except for negative x above -0.5, where it lies above a half
// whichever way it rounds, so comparing it with a half always decides correctly.
double roundHalfUp(double x) {
  const double down = std::floor(x);
  return x - down >= 0.5 ? down + 1 : down;
}

namespace {
// Decimal digits of a non-negative integer, written by hand so that no locale can put a
// grouping or decimal mark into a file.
std::string digitsOf(std::uint64_t v) {
  char buffer[24];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  std::string out;
  while (n > 0) out += buffer[--n];
  return out;
}
}  // namespace

std::string formatFixed(double x, int decimals) {
  if (!std::isfinite(x)) return "0";
  if (decimals < 0) decimals = 0;
  if (decimals > 17) decimals = 17;
  const double scale = std::pow(10.0, decimals);
  const double scaled = roundHalfUp(x * scale);
  // Beyond 2^63 the value has no fraction a double could carry; "%.0f" writes no decimal
  // mark, so it is safe from the locale too.
  if (!(std::fabs(scaled) < 9.2e18)) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    return buffer;
  }
  if (scaled == 0) return "0";
  const bool negative = scaled < 0;
  const std::uint64_t units = static_cast<std::uint64_t>(std::fabs(scaled));
  const std::uint64_t pow10 = static_cast<std::uint64_t>(scale);
  std::string text = digitsOf(units / pow10);
  std::uint64_t fraction = units % pow10;
  if (fraction > 0) {
    std::string f = digitsOf(fraction);
    f.insert(0, static_cast<std::size_t>(decimals) - f.size(), '0');
    while (!f.empty() && f.back() == '0') f.pop_back();
    text += '.';
    text += f;
  }
  return negative ? "-" + text : text;
}

}  // namespace cw
