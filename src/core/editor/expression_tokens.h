// Splits a typed value expression into numbers, operators and unit names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cw {

struct ExpressionToken {
  enum class Kind { Number, Operator, Unit };
  Kind kind = Kind::Number;
  double number = 0;  // Number: its value (NaN when no leading part reads as a number)
  char op = 0;        // Operator: one of + - * / ( )
  std::string key;    // Unit: the normalised key ("nm" for N·m)
};

struct TokenizeResult {
  std::vector<ExpressionToken> tokens;
  std::string error;  // empty on success
};

TokenizeResult tokenizeExpression(std::string_view text);

}  // namespace cw
