// Quantities, the unit table and the display unit of each quantity per unit system.
#pragma once

#include <string>
#include <string_view>

#include "core/common/kinds.h"

namespace cw {

// Internal units: mm, rad, rpm, fraction, N·m, W, N; `Plain` is a bare number.
enum class Quantity { Length, Angle, Speed, Percent, Torque, Power, Force, Plain };

// "length", "angle", … "plain": the names used in error texts and option records.
std::string_view quantityName(Quantity quantity);
// The quantity of a name; `Plain` for an unknown name.
Quantity quantityFromName(std::string_view name);

struct UnitInfo {
  std::string_view key;
  Quantity quantity;
  // Converts one of this unit into the internal unit; `px` ignores it (see unitFactor).
  double factor;
  // Empty for units accepted only as input.
  std::string_view displayName;
};

// Everything a conversion needs to know about the document and the field.
struct UnitContext {
  UnitSystem unitSystem = UnitSystem::Metric;
  double pxPerMm = 4;  // the document's scale
  std::string unit;    // a fixed unit key overriding the display unit, or empty
  Quantity quantity = Quantity::Plain;
};

bool isImperial(const UnitContext& context);

// The row of the unit table with this key, or null.
const UnitInfo* findUnit(std::string_view key);

// The factor of a unit in this context (px depends on the document's scale).
double unitFactor(const UnitInfo& unit, const UnitContext& context);

// The unit a quantity is shown in, or null for a quantity without unit.
const UnitInfo* displayUnit(Quantity quantity, const UnitContext& context);
double displayFactor(Quantity quantity, const UnitContext& context);

double toDisplayUnit(double value, Quantity quantity, const UnitContext& context);
double fromDisplayUnit(double value, Quantity quantity, const UnitContext& context);

// The display name of the display unit ("mm", "N·m"), or an empty text.
std::string unitLabel(Quantity quantity, const UnitContext& context);

}  // namespace cw
