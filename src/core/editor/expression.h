// Evaluates arithmetic with units typed into a value field ("10mm+0.5in", "1/4in").
#pragma once

#include <string>
#include <string_view>

#include "core/editor/units.h"

namespace cw {

struct ExpressionResult {
  bool ok = false;
  double value = 0;   // in internal units when ok
  std::string error;  // one of the evaluator's error texts otherwise
};

// Parentheses nested deeper than this are refused with "Too deeply nested", so that any
// pasted text is answered without exhausting the stack.
inline constexpr int kMaxExpressionDepth = 100;

// Evaluates `text` for a field of `context.quantity`; bare numbers are read in the
// field's display unit. Never fails in any other way than with an error text.
ExpressionResult evaluateExpression(std::string_view text, const UnitContext& context);

}  // namespace cw
