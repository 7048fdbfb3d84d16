// Centre distances of meshing wheels with profile shifts.
#include "core/geometry/centre_distance.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/involute.h"

namespace cw {

namespace {
// A pair shifted so far apart that no working pressure angle can take up the difference
// gets the smallest centre distance the formula reaches (α_w = 0) rather than none.
double workingAngle(double invW) { return inverseInvolute(std::max(0.0, invW)); }
}  // namespace

CentreDistance externalCentreDistance(int N1, int N2, double m, double alpha, double x1,
                                      double x2) {
  CentreDistance out;
  const double sumN = N1 + N2;
  const double sumX = x1 + x2;
  out.alphaW = sumX == 0 || sumN <= 0
                   ? alpha
                   : workingAngle(involute(alpha) + 2 * std::tan(alpha) * sumX / sumN);
  out.a0 = m * sumN / 2;
  out.a = out.a0 * std::cos(alpha) / std::cos(out.alphaW);
  const double y = m > 0 ? (out.a - out.a0) / m : 0;
  out.k = std::max(0.0, sumX - y);
  return out;
}

CentreDistance internalCentreDistance(int Np, double xp, int Nr, double xr, double m,
                                      double alpha) {
  CentreDistance out;
  const double dN = Nr - Np;
  out.alphaW = std::fabs(xr - xp) < 1e-12 || dN <= 0
                   ? alpha
                   : workingAngle(involute(alpha) + 2 * std::tan(alpha) * (xr - xp) / dN);
  out.a0 = m * dN / 2;
  out.a = out.a0 * std::cos(alpha) / std::cos(out.alphaW);
  return out;
}

}  // namespace cw
