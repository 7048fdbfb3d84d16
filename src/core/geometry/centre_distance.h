// Centre distances of meshing wheels with profile shifts, and the tip reduction they need.
#pragma once

namespace cw {

struct CentreDistance {
  double alphaW = 0;  // working pressure angle
  double a = 0;       // centre distance
  double a0 = 0;      // centre distance without shifts
  double k = 0;       // tip reduction coefficient (external pairs only)
};

// An external pair of N1 and N2 teeth of transverse module m and pressure angle alpha.
CentreDistance externalCentreDistance(int N1, int N2, double m, double alpha, double x1, double x2);
// A pinion of Np teeth inside a ring of Nr teeth (also a pinion-type cutter in its ring).
CentreDistance internalCentreDistance(int Np, double xp, int Nr, double xr, double m, double alpha);

}  // namespace cw
