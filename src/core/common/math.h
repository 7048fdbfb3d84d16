// Constants and angle helpers shared by every subsystem.
#pragma once

#include <cmath>

namespace cw {

inline constexpr double kPi = 3.14159265358979323846;

constexpr double degrees(double d) { return d * kPi / 180.0; }
constexpr double toDegrees(double radians) { return radians * 180.0 / kPi; }

// An angle wrapped into (−π, π]. The remainder is exact, so an angle already inside comes
// back unchanged, and −π (a typed −180°) lands on the closed end.
inline double wrapAngle(double a) {
  const double r = std::remainder(a, 2 * kPi);
  return r <= -kPi ? r + 2 * kPi : r;
}

}  // namespace cw
