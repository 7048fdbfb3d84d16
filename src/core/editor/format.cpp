// Number, quantity and ratio texts shown in the panel, the info box and export names.
#include "core/editor/format.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"

namespace cw {

std::string formatNumber(double x, int decimals) {
  if (!std::isfinite(x)) return "\u2014";
  // More places than a double holds would only print noise.
  return formatFixed(x, std::clamp(decimals, 0, 17));
}

std::string formatQuantity(double value, Quantity quantity, const UnitContext& context,
                           int decimals) {
  std::string text = formatNumber(toDisplayUnit(value, quantity, context), decimals);
  const std::string unit = unitLabel(quantity, context);
  if (!unit.empty()) text += " " + unit;
  return text;
}

std::string formatRatio(double ratio) {
  const double a = std::fabs(ratio);
  if (a == 0 || !std::isfinite(a)) return "\u2014";
  if (a > 1) return formatNumber(a, 2) + ":1";
  return "1:" + formatNumber(1 / a, 2);
}

}  // namespace cw
