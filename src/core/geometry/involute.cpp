// Involute function and the small conversions every wheel builder shares.
#include "core/geometry/involute.h"

#include <algorithm>
#include <cmath>

namespace cw {

double involute(double a) { return std::tan(a) - a; }

double inverseInvolute(double y) {
  if (y < 0) return -inverseInvolute(-y);
  if (!(y > 0)) return 0;  // zero and NaN
  // inv is convex and increasing on [0, π/2), so Newton started at or right of the root
  // descends onto it monotonically. Both guesses are upper bounds: inv(a) ≥ a³/3, and
  // a = atan(y + a) < atan(y + π/2).
  double a = std::min(std::cbrt(3 * y), std::atan(y + 1.5707963267948966));
  for (int i = 0; i < 60; ++i) {
    const double t = std::tan(a);
    const double f = t - a - y;
    const double d = t * t;
    if (!(d > 0)) break;
    const double step = f / d;
    a -= step;
    if (std::fabs(step) <= 1e-16 * std::max(1.0, a)) break;
  }
  return a;
}

double noUndercutShift(int N, double alpha) {
  const double s = std::sin(alpha);
  return std::max(0.0, 1 - N * s * s / 2);
}

TransverseValues transverseValues(double module, double pressureAngle, double shift, double beta) {
  const double c = std::cos(beta);
  return {module / c, std::atan(std::tan(pressureAngle) / c), shift * c};
}

double fitTolerance(double curveTolerance, double module) {
  return std::max(0.0001, std::min(curveTolerance, 0.02 * module));
}

}  // namespace cw
