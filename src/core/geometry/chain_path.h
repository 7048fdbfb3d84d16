// The path of a chain or belt around two wheels, and the wheel distance that makes it close
// with a whole number of pitches.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"

namespace cw {

// A point on the path and the unit direction of travel there.
struct PathPoint {
  Point at;
  Point direction;
};

// The primary wheel sits at the origin, the secondary at (d, 0); the path runs clockwise.
// Parameters are in pitches; NA and NB need not be whole (a flat belt counts 2 mm steps).
struct ChainPath {
  double RA = 0, RB = 0;  // pitch radii
  double d = 0;           // wheel distance
  double p = 0;           // pitch
  double uA = 0, uB = 0;  // angle per pitch on each wheel
  double beta = 0;        // inclination of the runs
  double phiT = 0;        // angle of the primary wheel's upper tangent point
  double WA = 0, WB = 0;  // pitches wrapped on each wheel
  double L = 0;           // one straight run, in pitches
  double span = 0;        // one straight run, mm
  double total = 0;       // pitches around the whole loop

  // s is taken modulo `total`; s = 0 is the primary wheel's lower tangent point.
  PathPoint pos(double s) const;
  // The closed clockwise loop of the path grown outward by k mm.
  std::vector<Bezier> offsetLoop(double k) const;
};

ChainPath chainPath(double RA, double RB, double NA, double NB, double p, double d);

struct SnappedDistance {
  double d = 0;
  int count = 0;
};

// The distance nearest `target` (raised to RA + RB + p/2 when below) at which the path is a
// whole number of pitches, even when `even` is set.
SnappedDistance snapDistance(double RA, double RB, double NA, double NB, double p, double target,
                             bool even);

}  // namespace cw
