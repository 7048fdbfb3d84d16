// Splits a typed value expression into numbers, operators and unit names.
#include "core/editor/expression_tokens.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

#include "core/editor/utf8.h"

namespace cw {

namespace {

constexpr char32_t kDegreeSign = 0x00B0;
constexpr char32_t kMicroSign = 0x00B5;
constexpr char32_t kMiddleDot = 0x00B7;
constexpr char32_t kTimes = 0x00D7;
constexpr char32_t kDivide = 0x00F7;

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isUnitChar(char32_t c) {
  return isLetter(c) || c == '%' || c == kDegreeSign || c == '"' || c == kMicroSign ||
         c == kMiddleDot;
}

// Reads the longest leading decimal number of `text` (digits, at most one "." and
// digits). Written by hand rather than with strtod so that the user's locale can never
// change what "1.5" means; exact for up to 15 significant digits and powers of ten up
// to 22, within an ulp or so beyond, which no typed value needs.
double readDecimal(const std::string& text) {
  uint64_t mantissa = 0;
  int significant = 0;
  long exponent = 0;
  bool anyDigit = false;
  bool afterPoint = false;
  for (char c : text) {
    if (c == '.') {
      if (afterPoint) break;
      afterPoint = true;
      continue;
    }
    anyDigit = true;
    const int digit = c - '0';
    if (significant < 19) {
      if (significant > 0 || digit != 0) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(digit);
        ++significant;
      }
      if (afterPoint) --exponent;
    } else if (!afterPoint) {
      ++exponent;  // digits beyond what the mantissa holds only scale it
    }
  }
  if (!anyDigit) return std::numeric_limits<double>::quiet_NaN();
  if (mantissa == 0) return 0;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double m = static_cast<double>(mantissa);
  if (exponent >= 0 && exponent <= 22) return m * kPowers[exponent];
  if (exponent < 0 && exponent >= -22) return m / kPowers[-exponent];
  if (exponent > 400) return std::numeric_limits<double>::infinity();
  if (exponent < -400) return 0;
  // Split the power so that neither half overflows or underflows on its own.
  const double half = std::pow(10.0, static_cast<double>(exponent / 2));
  return m * half * std::pow(10.0, static_cast<double>(exponent - exponent / 2));
}

}  // namespace

std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text;
  for (int precision = 1; precision <= 17; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    text = out.str();
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double back = 0;
    in >> back;
    if (back == value) break;
  }
  return text;
}

TokenizeResult tokenizeExpression(std::string_view text) {
  TokenizeResult result;
  const std::vector<char32_t> chars = decodeUtf8(text);
  const size_t n = chars.size();
  size_t i = 0;
  while (i < n) {
    const char32_t c = chars[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (isDigit(c) || c == ',' || (c == '.' && i + 1 < n && isDigit(chars[i + 1]))) {
      std::string digits;
      while (i < n && (isDigit(chars[i]) || chars[i] == '.' || chars[i] == ',')) {
        digits += chars[i] == ',' ? '.' : static_cast<char>(chars[i]);
        ++i;
      }
      ExpressionToken token;
      token.kind = ExpressionToken::Kind::Number;
      token.number = readDecimal(digits);
      result.tokens.push_back(token);
      continue;
    }
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')' || c == kTimes ||
        c == kDivide) {
      ExpressionToken token;
      token.kind = ExpressionToken::Kind::Operator;
      token.op = c == kTimes ? '*' : c == kDivide ? '/' : static_cast<char>(c);
      result.tokens.push_back(token);
      ++i;
      continue;
    }
    if (isUnitChar(c)) {
      std::string key;
      while (i < n) {
        const char32_t u = chars[i];
        if (u == '.' && i + 1 < n && isLetter(chars[i + 1])) {
          ++i;  // "N.m": a full stop between letters joins, and is dropped from the key
          continue;
        }
        if (!isUnitChar(u)) break;
        if (u >= 'A' && u <= 'Z') {
          key += static_cast<char>(u - 'A' + 'a');
        } else if (u != kMiddleDot) {
          key += encodeUtf8(u);
        }
        ++i;
      }
      ExpressionToken token;
      token.kind = ExpressionToken::Kind::Unit;
      token.key = std::move(key);
      result.tokens.push_back(std::move(token));
      continue;
    }
    result.tokens.clear();
    result.error = "Unexpected \"" + encodeUtf8(c) + "\"";
    return result;
  }
  return result;
}

}  // namespace cw
