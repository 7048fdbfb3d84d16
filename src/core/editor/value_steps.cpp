// The arithmetic of a value field: clamping, the standard steps and the stepper drag.
#include "core/editor/value_steps.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"

namespace cw {

// Computes the numbers a value field sets: the limits, one standard step, and the value reached by
// a drag across a range. The functions keep no state, and steps and drags are returned unclamped,
// so the caller applies the limits. Integers are rounded before the bounds are applied, and the
// maximum is applied last.
double clampFieldValue(double value, const ClampRule& rule) {
  if (rule.integer) value = roundHalfUp(value);
  if (rule.min && value < *rule.min) value = *rule.min;
  if (rule.max && value > *rule.max) value = *rule.max;
  return value;
}

double standardStep(double value, int direction, bool shift, const StepRule& rule,
                    const UnitContext& context) {
  const double dir = direction < 0 ? -1.0 : 1.0;
  if (rule.integer) return value + dir * (shift ? 10.0 : 1.0);
  double step = 0;
  switch (rule.quantity) {
    case Quantity::Speed:
      step = shift ? 0.1 : 1.0;
      break;
    case Quantity::Percent:
      step = shift ? 1.0 : 10.0;
      break;
    case Quantity::Angle:
      step = shift ? 1.0 : 22.5;
      break;
    default: {
      const bool imperialLength = rule.quantity == Quantity::Length && isImperial(context);
      const double unit = imperialLength ? 0.0625 : rule.quantity == Quantity::Plain ? 0.01 : 1.0;
      step = unit * (shift ? 10.0 : 1.0);
    }
  }
  if (rule.view && rule.view->to && rule.view->from) {
    return rule.view->from(rule.view->to(value) + dir * step);
  }
  // Stepping in the shown unit gives even increments: 25.4 mm shows as 1 in, steps to 1.0625 in
  // and returns as 26.9875 mm.
  const double shown = toDisplayUnit(value, rule.quantity, context);
  return fromDisplayUnit(shown + dir * step, rule.quantity, context);
}

double dragRangeValue(double start, double dx, bool shift, const DragRange& range) {
  // A drag of 400 px spans the whole range, or a tenth of it with Shift.
  const double moved = dx * (shift ? 0.1 : 1.0) / 400.0;
  double value = 0;
  if (range.log) {
    const double lo = std::log(range.min);
    const double hi = std::log(range.max);
    // Equal distances multiply by equal factors: from 1 in a range of 1 to 100, 200 px lead to 10.
    // Both bounds must be positive; the start is raised to 1e-12 to keep the logarithm finite.
    const double p = (std::log(std::max(start, 1e-12)) - lo) / (hi - lo);
    value = std::exp(lo + (p + moved) * (hi - lo));
  } else {
    const double p = (start - range.min) / (range.max - range.min);
    value = range.min + (p + moved) * (range.max - range.min);
  }
  // Multiples count from zero, not from the range's minimum: with a snap of 5, 13 becomes 15.
  if (range.snap && *range.snap > 0) value = roundHalfUp(value / *range.snap) * *range.snap;
  return value;
}

}  // namespace cw
