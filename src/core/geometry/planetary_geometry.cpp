// Planetary set geometry: the two meshes share one centre distance through the ring shift.
#include "core/geometry/planetary_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"
#include "core/common/numbers.h"
#include "core/geometry/geometry_cache.h"
#include "core/geometry/involute.h"

namespace cw {

// Sun, planet and ring are sized so that one carrier radius serves both meshes. The sun–planet
// mesh is solved first, because its working angle sets the ring shift, and that shift feeds both
// the ring and the internal mesh. The plays come last, as they need the finished wheels' base
// radii. A zero pressure angle returns the planet's shift, avoiding a division by zero.
double balancingRingShift(int planetN, int ringN, double xp, double alpha, double alphaW) {
  const double t = std::tan(alpha);
  if (t == 0) return xp;
  return xp + (involute(alphaW) - involute(alpha)) * (ringN - planetN) / (2 * t);
}

PlanetarySetGeometry planetarySetGeometry(const PlanetaryParams& p) {
  PlanetarySetGeometry s;
  s.n = std::max(1, p.n);
  s.sunPlanet = externalCentreDistance(p.sunN, p.planetN, p.m, p.alpha, p.xs, p.xp);
  s.alphaW = s.sunPlanet.alphaW;
  s.a = s.sunPlanet.a;
  // Each wheel gets half, so the two wheels of either mesh together carry the whole backlash.
  const double halfB = p.backlash / 2;
  s.sun = gearGeometry({p.sunN, p.m, p.alpha, p.xs, s.sunPlanet.k, halfB, p.tol});
  s.planet = gearGeometry({p.planetN, p.m, p.alpha, p.xp, s.sunPlanet.k, halfB, p.tol});
  // Unshifted sets keep the ring unshifted; a shifted pair's working angle is carried to
  // the ring so both meshes sit at the carrier radius.
  const bool shifted = p.xs != 0 || p.xp != 0;
  s.xr = shifted ? balancingRingShift(p.planetN, p.ringN, p.xp, p.alpha, s.alphaW) : 0;
  RingParams rp;
  rp.N = p.ringN;
  rp.m = p.m;
  rp.alpha = p.alpha;
  rp.x = s.xr;
  rp.rim = p.rim;
  rp.backlash = halfB;
  rp.tol = p.tol;
  rp.cutters = {{p.planetN, p.xp}};
  s.ring = ringGeometry(rp);
  s.planetRing = internalCentreDistance(p.planetN, p.xp, p.ringN, s.xr, p.m, p.alpha);
  const double rbP = s.planet.rb, rbR = s.ring.rb;
  // Angles on different wheels can't be added directly, so each is first turned into an arc length
  // on its base circle.
  const double sunPlay = s.sun.dPsi * s.sun.rb + s.planet.dPsi * rbP;
  const double ringPlay = s.planet.dPsi * rbP + s.ring.dPsi * rbR;
  s.lagPlanet = rbP > 0 ? sunPlay / rbP : 0;
  s.lagRing = rbR > 0 ? ringPlay / rbR : 0;
  return s;
}

PlanetAngles planetAngles(int sunN, int ringN, int n) {
  PlanetAngles out;
  const int count = std::max(1, n);
  const int step = sunN + ringN;
  const double b = step > 0 ? 2 * kPi / step : 0;
  for (int i = 0; i < count; ++i) {
    const double ideal = 2 * kPi * i / count;
    // With 24 and 72 teeth the step is 3.75°. Four planets land on it exactly, but for five, 72°
    // is 19.2 steps, so planet 1 moves to 71.25° and equal becomes false.
    const double actual = b > 0 ? roundHalfUp(ideal / b) * b : ideal;
    if (std::fabs(actual - ideal) > 1e-9) out.equal = false;
    out.angles.push_back(actual);
  }
  return out;
}

CacheKey planetaryCacheKey(const PlanetaryParams& p) {
  // A tolerance of zero or less gets the same key as an explicit 0.001·m.
  const double tol = p.tol > 0 ? p.tol : 0.001 * p.m;
  return CacheKey(CacheKind::Planetary,
                  {double(p.sunN), double(p.planetN), double(p.ringN), double(p.n), p.m, p.alpha,
                   p.xs, p.xp, p.rim * p.m, p.backlash * p.m, tol});
}

}  // namespace cw
