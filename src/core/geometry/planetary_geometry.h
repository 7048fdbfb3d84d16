// A planetary set's wheels: sun, planets and ring with automatic shifts, one carrier radius
// for both meshes, and the planet positions the teeth allow.
#pragma once

#include <string>
#include <vector>

#include "core/geometry/centre_distance.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/geometry_cache.h"
#include "core/geometry/ring_geometry.h"

namespace cw {

class GeometryCache;

struct PlanetaryParams {
  int sunN = 0;
  int planetN = 0;
  int ringN = 0;
  int n = 1;            // planets
  double m = 0;         // transverse module, mm
  double alpha = 0;     // transverse pressure angle, rad
  double xs = 0;        // sun shift coefficient
  double xp = 0;        // planet shift coefficient
  double tol = 0;       // fit tolerance, mm
  double rim = 0;       // ring rim in units of m
  double backlash = 0;  // the whole set's backlash in units of m
};

struct PlanetAngles {
  std::vector<double> angles;
  bool equal = true;
};

struct PlanetarySetGeometry {
  GearGeometry sun;
  GearGeometry planet;
  RingGeometry ring;
  CentreDistance sunPlanet;   // the external mesh; its k lowers both tips
  CentreDistance planetRing;  // the internal mesh at the balancing ring shift
  int n = 0;
  double a = 0;          // carrier radius: the sun–planet centre distance
  double xr = 0;         // ring shift
  double alphaW = 0;     // working pressure angle of the sun–planet mesh
  double lagPlanet = 0;  // half the sun–planet play as a planet angle
  double lagRing = 0;    // half the planet–ring play as a ring angle
};

// The ring shift that puts the planet–ring mesh at the sun–planet centre distance:
// xp + (inv αw − inv α)·(RN − PN)/(2 tan α).
double balancingRingShift(int planetN, int ringN, double xp, double alpha, double alphaW);

PlanetarySetGeometry planetarySetGeometry(const PlanetaryParams& p);

// Planet i sits at i·2π/n rounded to the nearest multiple of 2π/(SN + RN): only there does
// it mesh with sun and ring when planet 0 does.
PlanetAngles planetAngles(int sunN, int ringN, int n);

// SN, PN, RN, n, m, alpha, xs, xp, rim in mm, backlash in mm, tol.
CacheKey planetaryCacheKey(const PlanetaryParams& p);

}  // namespace cw
