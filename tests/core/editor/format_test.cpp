// Number, quantity and ratio texts, and the unit table's display units.
#include "core/editor/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cw {
namespace {

// Fixes the exact strings the formatters return and the unit conversions behind them. Numbers are
// rounded and trimmed first, then a quantity gets the unit its UnitContext selects, and a ratio
// puts its larger side first. An em dash stands for input without a usable text, such as NaN or an
// infinity.
TEST(FormatNumber, RoundsHalfUpAndDropsTrailingZeros) {
  struct Case {
    double x;
    int decimals;
    const char* text;
  };
  // Halves round towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2. A
  // value that rounds to zero also loses its sign, so -0.00001 prints as 0.
  const Case cases[] = {
      {1.23456789, 4, "1.2346"},
      {2, 2, "2"},
      {14.5, 4, "14.5"},
      {-0.00001, 4, "0"},
      {2.5, 0, "3"},
      {-2.5, 0, "-2"},
      {-1.25, 1, "-1.2"},
      {1.25, 1, "1.3"},
      {0.1, 4, "0.1"},
      {100, 4, "100"},
      {-3.14159, 2, "-3.14"},
      {1e6, 4, "1000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatNumber(c.x, c.decimals), c.text) << c.x;
  EXPECT_EQ(formatNumber(1.23456789), "1.2346");
  EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN()), "\u2014");
  EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity()), "\u2014");
}

TEST(FormatQuantity, WritesTheDisplayUnit) {
  UnitContext metric;
  UnitContext imperial;
  imperial.unitSystem = UnitSystem::Imperial;
  EXPECT_EQ(formatQuantity(12.5, Quantity::Length, metric), "12.5 mm");
  EXPECT_EQ(formatQuantity(3, Quantity::Torque, metric), "3 N\u00B7m");
  EXPECT_EQ(formatQuantity(25.4, Quantity::Length, imperial), "1 in");
  // Torque is held in N·m, and 1.12984829 / 0.112984829 gives 10 lbf·in.
  EXPECT_EQ(formatQuantity(1.12984829, Quantity::Torque, imperial), "10 lbf\u00B7in");
  EXPECT_EQ(formatQuantity(745.699872, Quantity::Power, imperial), "1 hp");
  EXPECT_EQ(formatQuantity(4.44822162, Quantity::Force, imperial), "1 lbf");
  // Angles are held in radians: atan(1) is pi/4, shown as 45 deg.
  EXPECT_EQ(formatQuantity(std::atan(1.0), Quantity::Angle, metric, 2), "45 deg");
  // Percent is held as a fraction, so 0.3 becomes 30.
  EXPECT_EQ(formatQuantity(0.3, Quantity::Percent, metric), "30 %");
  EXPECT_EQ(formatQuantity(0.123456, Quantity::Plain, metric), "0.1235");
}

TEST(Units, DisplayUnitsPerSystem) {
  UnitContext metric;
  UnitContext imperial;
  imperial.unitSystem = UnitSystem::Imperial;
  const struct {
    Quantity quantity;
    const char* metric;
    const char* imperial;
  } table[] = {
      {Quantity::Length, "mm", "in"},
      {Quantity::Angle, "deg", "deg"},
      {Quantity::Speed, "rpm", "rpm"},
      {Quantity::Percent, "%", "%"},
      {Quantity::Torque, "N\u00B7m", "lbf\u00B7in"},
      {Quantity::Power, "W", "hp"},
      {Quantity::Force, "N", "lbf"},
      {Quantity::Plain, "", ""},
  };
  for (const auto& row : table) {
    EXPECT_EQ(unitLabel(row.quantity, metric), row.metric);
    EXPECT_EQ(unitLabel(row.quantity, imperial), row.imperial);
  }
  UnitContext fixed;
  // A unit named in the context replaces the one from the unit system; 2 mm at 5 px per mm then
  // reads 10.
  fixed.unit = "px";
  fixed.pxPerMm = 5;
  EXPECT_EQ(unitLabel(Quantity::Length, fixed), "px");
  EXPECT_DOUBLE_EQ(toDisplayUnit(2, Quantity::Length, fixed), 10);
  EXPECT_DOUBLE_EQ(fromDisplayUnit(10, Quantity::Length, fixed), 2);
  fixed.pxPerMm = 0;  // a broken scale falls back to 4 px per mm
  EXPECT_DOUBLE_EQ(fromDisplayUnit(10, Quantity::Length, fixed), 2.5);
  EXPECT_DOUBLE_EQ(toDisplayUnit(50.8, Quantity::Length, imperial), 2);
  EXPECT_DOUBLE_EQ(toDisplayUnit(7, Quantity::Plain, imperial), 7);
}

TEST(FormatRatio, LargerSideFirst) {
  EXPECT_EQ(formatRatio(2.4), "2.4:1");
  EXPECT_EQ(formatRatio(0.25), "1:4");
  EXPECT_EQ(formatRatio(-0.25), "1:4");
  EXPECT_EQ(formatRatio(1), "1:1");
  EXPECT_EQ(formatRatio(1.0 / 3.0), "1:3");
  // The sign is dropped and values below 1 are inverted: 1 / 0.3 = 3.333, cut to two decimals.
  EXPECT_EQ(formatRatio(0.3), "1:3.33");
  EXPECT_EQ(formatRatio(-3.456), "3.46:1");
  // Zero has no reciprocal to show, so it gets the dash too.
  EXPECT_EQ(formatRatio(0), "\u2014");
  EXPECT_EQ(formatRatio(std::numeric_limits<double>::infinity()), "\u2014");
  EXPECT_EQ(formatRatio(std::numeric_limits<double>::quiet_NaN()), "\u2014");
}

}  // namespace
}  // namespace cw
