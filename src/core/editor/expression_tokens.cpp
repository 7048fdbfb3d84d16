// Splits a typed value expression into numbers, operators and unit names.
#include "core/editor/expression_tokens.h"

#include <limits>

#include "core/common/numbers.h"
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

}  // namespace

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
      // Digits and full stops only, so the longest number is read and any second "."
      // ends it; nothing read at all is NaN, which the evaluator reports.
      double value = std::numeric_limits<double>::quiet_NaN();
      readNumberPrefix(digits, value);
      token.number = value;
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
