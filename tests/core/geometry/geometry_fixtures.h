// Shorthands the geometry tests share: degrees as a factor and an external gear from the
// numbers a designer types.
#pragma once

#include "core/common/math.h"
#include "core/geometry/gear_geometry.h"

namespace cw::geometry_test {

inline constexpr double kDeg = kPi / 180;

// Backlash in millimetres, as the panel takes it; the geometry wants it per module.
inline GearGeometry gear(int N, double m, double alphaDeg, double x, double tol,
                         double backlashMm = 0) {
  return gearGeometry({N, m, degrees(alphaDeg), x, 0, backlashMm / m, tol});
}

}  // namespace cw::geometry_test
