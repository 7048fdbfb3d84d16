// The involute function, its inverse, the no-undercut shift, the transverse values of
// helical wheels and the fit tolerance rule.
#pragma once

namespace cw {

// inv(a) = tan a − a.
double involute(double a);

// The angle a in [0, π/2) with inv(a) = y (odd: negative y gives −a). Newton's method,
// accurate to about 1e-12 for angles up to 1.4 rad.
double inverseInvolute(double y);

// The smallest transverse shift coefficient that avoids undercut: max(0, 1 − N·sin²α/2).
double noUndercutShift(int N, double alpha);

// Module, pressure angle and shift coefficient in the transverse plane of a wheel.
struct TransverseValues {
  double m = 0;
  double alpha = 0;
  double x = 0;
};

// From the normal values and the helix angle β (0 for spur wheels): m/cos β,
// atan(tan α / cos β), x·cos β.
TransverseValues transverseValues(double module, double pressureAngle, double shift, double beta);

// The curve tolerance a wheel is fitted at: max(0.0001, min(curveTolerance, 0.02·module)).
double fitTolerance(double curveTolerance, double module);

}  // namespace cw
