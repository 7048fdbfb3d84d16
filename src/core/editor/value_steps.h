// The arithmetic of a value field: clamping, the standard steps and the stepper drag.
#pragma once

#include <functional>
#include <numbers>
#include <optional>

#include "core/editor/units.h"

namespace cw {

// The range a full sideways drag of a stepper covers.
struct DragRange {
  double min = 0;
  double max = 1;
  bool log = false;
  std::optional<double> snap;  // round to a multiple of this
};

// The snap of angle drags: half a degree, in radians.
inline constexpr double kHalfDegree = std::numbers::pi / 360;

// Custom display conversion: the field then takes plain numbers only.
struct ValueView {
  std::function<double(double)> to;    // internal to shown
  std::function<double(double)> from;  // shown to internal
  std::string unit;                    // text shown after the number
};

// What clamping needs to know of a field.
struct ClampRule {
  bool integer = false;
  std::optional<double> min;
  std::optional<double> max;
};

// Rounded (halves up) when integer, then raised to min, then lowered to max.
double clampFieldValue(double value, const ClampRule& rule);

struct StepRule {
  Quantity quantity = Quantity::Plain;
  bool integer = false;
  const ValueView* view = nullptr;  // steps are taken in the shown unit
};

// The standard next value one step in `direction` (±1); `shift` picks the other step.
double standardStep(double value, int direction, bool shift, const StepRule& rule,
                    const UnitContext& context);

// The value a drag range gives for a drag of dx pixels from `start`, before clamping;
// 400 px (4000 px with Shift) cover the whole range.
double dragRangeValue(double start, double dx, bool shift, const DragRange& range);

}  // namespace cw
