// Feeds arbitrary bytes to the value-field expression evaluator, in every quantity and
// both unit systems: it must answer with a finite value or an error text, never crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/editor/expression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the field; the rest is the typed text.
  cw::UnitContext context;
  context.quantity = static_cast<cw::Quantity>(data[0] % 8);
  context.unitSystem = (data[0] & 8) ? cw::UnitSystem::Imperial : cw::UnitSystem::Metric;
  if (data[0] & 16) context.unit = "px";
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const cw::ExpressionResult result = cw::evaluateExpression(text, context);
  if (result.ok ? !std::isfinite(result.value) : result.error.empty()) __builtin_trap();
  return 0;
}
