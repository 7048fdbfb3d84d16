// Number, quantity and ratio texts shown in the panel, the info box and export names.
#pragma once

#include <string>

#include "core/editor/units.h"

namespace cw {

// Rounded half up to `decimals` places, trailing zeros and a trailing "." removed; "—"
// when x is not finite.
std::string formatNumber(double x, int decimals = 4);

// The value in its display unit with the unit's name after a space ("12.5 mm").
std::string formatQuantity(double value, Quantity quantity, const UnitContext& context,
                           int decimals = 4);

// "2.4:1" or "1:4"; "—" for 0 or a value that is not finite.
std::string formatRatio(double ratio);

}  // namespace cw
