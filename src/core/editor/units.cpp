// Quantities, the unit table and the display unit of each quantity per unit system.
#include "core/editor/units.h"

#include <cmath>
#include <numbers>

namespace cw {

namespace {

// Converts values between the internal units and the units shown or typed, using one table of
// factors. A conversion first picks the display unit, a fixed key from the context or else the
// metric or imperial default, then divides by its factor for display and multiplies by it on the
// way back. Pixels are the exception, as their factor comes from the document's scale. The name
// and display tables are indexed by the numeric value of Quantity, so their order must match the
// enum.
constexpr double kDegree = std::numbers::pi / 180.0;

// Keys are compared exactly, so a typed unit has to be normalised to this spelling before the
// lookup. A factor says how many internal units one unit holds: 2 in are 2 * 25.4 = 50.8 mm.
constexpr UnitInfo kUnits[] = {
    {"mm", Quantity::Length, 1, "mm"},
    {"cm", Quantity::Length, 10, ""},
    {"m", Quantity::Length, 1000, ""},
    {"in", Quantity::Length, 25.4, "in"},
    {"\"", Quantity::Length, 25.4, ""},
    {"ft", Quantity::Length, 304.8, ""},
    {"px", Quantity::Length, 0.25, "px"},
    {"deg", Quantity::Angle, kDegree, "deg"},
    {"\u00B0", Quantity::Angle, kDegree, ""},
    {"rad", Quantity::Angle, 1, ""},
    {"rpm", Quantity::Speed, 1, "rpm"},
    {"rps", Quantity::Speed, 60, ""},
    {"%", Quantity::Percent, 0.01, "%"},
    {"nm", Quantity::Torque, 1, "N\u00B7m"},
    {"nmm", Quantity::Torque, 0.001, ""},
    {"ncm", Quantity::Torque, 0.01, ""},
    {"knm", Quantity::Torque, 1000, ""},
    {"lbfin", Quantity::Torque, 0.112984829, "lbf\u00B7in"},
    {"lbfft", Quantity::Torque, 1.355817948, ""},
    {"ozin", Quantity::Torque, 0.00706155183, ""},
    {"w", Quantity::Power, 1, "W"},
    {"kw", Quantity::Power, 1000, ""},
    {"hp", Quantity::Power, 745.699872, "hp"},
    {"n", Quantity::Force, 1, "N"},
    {"kn", Quantity::Force, 1000, ""},
    {"lbf", Quantity::Force, 4.44822162, "lbf"},
};

constexpr std::string_view kQuantityNames[] = {"length", "angle", "speed", "percent",
                                               "torque", "power", "force", "plain"};

// Display unit keys: metric, imperial.
struct DisplayUnits {
  const char* metric;
  const char* imperial;
};
constexpr DisplayUnits kDisplayUnits[] = {
    {"mm", "in"},    {"deg", "deg"}, {"rpm", "rpm"}, {"%", "%"},
    {"nm", "lbfin"}, {"w", "hp"},    {"n", "lbf"},   {nullptr, nullptr},
};

}  // namespace

std::string_view quantityName(Quantity quantity) {
  return kQuantityNames[static_cast<int>(quantity)];
}

Quantity quantityFromName(std::string_view name) {
  // The bound is the number of quantities; a quantity added to the enum and the names needs it
  // raised too, or its name reads as `Plain`.
  for (int i = 0; i < 8; ++i) {
    if (kQuantityNames[i] == name) return static_cast<Quantity>(i);
  }
  return Quantity::Plain;
}

bool isImperial(const UnitContext& context) { return context.unitSystem == UnitSystem::Imperial; }

const UnitInfo* findUnit(std::string_view key) {
  for (const UnitInfo& unit : kUnits) {
    if (unit.key == key) return &unit;
  }
  return nullptr;
}

double unitFactor(const UnitInfo& unit, const UnitContext& context) {
  if (unit.key == "px") {
    // A missing or broken scale must not turn every pixel length into infinity.
    const double scale =
        std::isfinite(context.pxPerMm) && context.pxPerMm > 0 ? context.pxPerMm : 4;
    // A scale of 4 px per mm makes one pixel 1 / 4 = 0.25 mm.
    return 1.0 / scale;
  }
  return unit.factor;
}

const UnitInfo* displayUnit(Quantity quantity, const UnitContext& context) {
  if (!context.unit.empty()) {
    // A fixed key that is not in the table is ignored and the default for the unit system applies.
    if (const UnitInfo* fixed = findUnit(context.unit)) return fixed;
  }
  const DisplayUnits& units = kDisplayUnits[static_cast<int>(quantity)];
  const char* key = isImperial(context) ? units.imperial : units.metric;
  // `Plain` has null keys, and a string_view must not be built from a null pointer, hence the test
  // before the lookup.
  return key ? findUnit(key) : nullptr;
}

double displayFactor(Quantity quantity, const UnitContext& context) {
  const UnitInfo* unit = displayUnit(quantity, context);
  // A factor of 1 lets a quantity without unit pass through both conversions unchanged.
  return unit ? unitFactor(*unit, context) : 1.0;
}

double toDisplayUnit(double value, Quantity quantity, const UnitContext& context) {
  return value / displayFactor(quantity, context);
}

double fromDisplayUnit(double value, Quantity quantity, const UnitContext& context) {
  return value * displayFactor(quantity, context);
}

std::string unitLabel(Quantity quantity, const UnitContext& context) {
  const UnitInfo* unit = displayUnit(quantity, context);
  if (!unit) return "";
  // A fixed input-only unit (cm, ft …) is still named, so the number is never unitless.
  return std::string(unit->displayName.empty() ? unit->key : unit->displayName);
}

}  // namespace cw
