// Rounding and number <-> text rules shared by every reader and writer.
#include "core/common/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>

namespace cw {

// x + 0.5 can round up by itself (0.49999999999999994 + 0.5 is 1). The fraction
// x - floor(x) is exact except for negative x above -0.5, where it lies above a half
// whichever way it rounds, so comparing it with a half always decides correctly.
double roundHalfUp(double x) {
  const double down = std::floor(x);
  return x - down >= 0.5 ? down + 1 : down;
}

std::string integerText(std::uint64_t v) {
  char buffer[24];
  char* p = buffer + sizeof buffer;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  return std::string(p, buffer + sizeof buffer);
}

std::string formatFixed(double x, int decimals) {
  // Exact in a double up to 1e22, so these equal what std::pow gives, without its cost on
  // the exports' millions of numbers.
  static constexpr double kScales[18] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  if (!std::isfinite(x)) return "0";
  decimals = std::clamp(decimals, 0, 17);
  const double scale = kScales[decimals];
  const double scaled = roundHalfUp(x * scale);
  // Beyond 2^63 the value has no fraction a double could carry; "%.0f" writes no decimal
  // mark, so it is safe from the locale too.
  if (!(std::fabs(scaled) < 9.2e18)) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    return buffer;
  }
  if (scaled == 0) return "0";
  const std::uint64_t units = static_cast<std::uint64_t>(std::fabs(scaled));
  const std::uint64_t pow10 = static_cast<std::uint64_t>(scale);
  // Written from the last digit back: the fraction without its trailing zeros, the mark,
  // the whole part, the sign.
  char buffer[48];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  std::uint64_t fraction = units % pow10;
  if (fraction > 0) {
    int digits = decimals;
    for (; fraction % 10 == 0; --digits) fraction /= 10;
    for (; digits > 0; --digits) {
      *--p = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--p = '.';
  }
  std::uint64_t whole = units / pow10;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  if (scaled < 0) *--p = '-';
  return std::string(p, end);
}

std::string formatDecimals(double x, int decimals) {
  std::string text = formatFixed(x, decimals);
  if (decimals <= 0) return text;
  const std::size_t point = text.find('.');
  const std::size_t have = point == std::string::npos ? 0 : text.size() - point - 1;
  if (point == std::string::npos) text += '.';
  text.append(static_cast<std::size_t>(std::min(decimals, 17)) - have, '0');
  return text;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The C++ streams imbued with the classic locale read and write with "." whatever the
// process locale says; they are the slow path, for what the hand-written one cannot do
// exactly.
double readClassic(std::string_view text) {
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() && std::fabs(value) >= std::numeric_limits<double>::max())
    return std::copysign(std::numeric_limits<double>::infinity(), value);
  return value;
}

}  // namespace

std::size_t readNumberPrefix(std::string_view text, double& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t mantissa = 0;
  int significant = 0;
  long exponent = 0;
  bool anyDigit = false;
  bool inexact = false;  // a non-zero digit beyond the 19 the mantissa holds
  auto digit = [&](int d, bool afterPoint) {
    anyDigit = true;
    if (significant < 19) {
      if (significant > 0 || d != 0) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
        ++significant;
      }
      if (afterPoint) --exponent;
    } else {
      if (!afterPoint) ++exponent;
      if (d != 0) inexact = true;
    }
  };
  for (; i < n && isDigit(text[i]); ++i) digit(text[i] - '0', false);
  if (i < n && text[i] == '.') {
    for (++i; i < n && isDigit(text[i]); ++i) digit(text[i] - '0', true);
  }
  if (!anyDigit) return 0;
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    if (j < n && isDigit(text[j])) {
      long e = 0;
      for (; j < n && isDigit(text[j]); ++j)
        if (e < 100000) e = e * 10 + (text[j] - '0');
      exponent += expNegative ? -e : e;
      end = j;
    }
  }
  const double sign = negative ? -1.0 : 1.0;
  if (mantissa == 0) {
    value = sign * 0.0;
    return end;
  }
  // Both the mantissa and the power of ten are exact doubles here, so one operation
  // rounds once and the result is the correctly rounded value.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!inexact && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const double m = static_cast<double>(mantissa);
    value = sign * (exponent >= 0 ? m * kPowers[exponent] : m / kPowers[-exponent]);
    return end;
  }
  if (exponent + significant > 330) {
    value = sign * std::numeric_limits<double>::infinity();
  } else if (exponent + significant < -360) {
    value = sign * 0.0;
  } else {
    value = readClassic(text.substr(0, end));
  }
  return end;
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const std::size_t used = readNumberPrefix(text, value);
  if (used == 0 || used != text.size()) return std::nullopt;
  return value;
}

std::string shortestNumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text;
  for (int precision = 1; precision <= 17; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    text = out.str();
    double back = 0;
    if (readNumberPrefix(text, back) == text.size() && back == value) break;
  }
  return text;
}

double roundSignificant(double x, int digits) {
  if (!std::isfinite(x) || x == 0) return 0;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::scientific;
  out.precision(std::clamp(digits, 1, 17) - 1);
  out << x;
  double value = 0;
  readNumberPrefix(out.str(), value);
  return value;
}

}  // namespace cw
