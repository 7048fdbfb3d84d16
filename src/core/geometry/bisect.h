// Bisection of a crossing, shared by every radius and parameter search of the geometry.
#pragma once

namespace cw {

// `inside(lo)` true, `inside(hi)` false, and one crossing between them: halves the
// bracket `steps` times, keeping that order, so the crossing lies in the final [lo, hi].
template <class F>
void bisect(double& lo, double& hi, int steps, F inside) {
  for (int i = 0; i < steps; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (inside(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
}

}  // namespace cw
