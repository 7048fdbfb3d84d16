// Constants and angle helpers shared by every subsystem.
#pragma once

namespace cw {

inline constexpr double kPi = 3.14159265358979323846;

constexpr double degrees(double d) { return d * kPi / 180.0; }

}  // namespace cw
