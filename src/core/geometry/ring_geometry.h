// Internal (ring) gear geometry: involute spaces, root fillets or cutter-shaped space
// bottoms, the tip circle and the rim.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry/outline.h"
#include "core/geometry/ring_cutter.h"

namespace cw {

struct RingParams {
  int N = 0;                  // teeth of the ring
  double m = 0;               // transverse module, mm
  double alpha = 0;           // transverse pressure angle, rad
  double x = 0;               // transverse shift coefficient
  double rim = 2.5;           // rim thickness outside the nominal root, in units of m
  double backlash = 0;        // circumferential backlash, in units of m
  std::optional<double> tol;  // fit tolerance, mm; unset: 0.001·m
  // The gears that mesh with the ring, sorted by teeth then shift; empty: one default
  // cutter of defaultCutterTeeth(N) teeth and no shift.
  std::vector<RingCutter> cutters;
};

// One closed counter-clockwise toothed loop and the clockwise rim circle, in the ring's
// frame with space 0 centred on +x. The Outline part holds `outline`, `types`, `loops`
// and `stats`.
struct RingGeometry : Outline {
  const char* kind = "internal";
  int N = 0;
  double m = 0;
  double alpha = 0;
  double x = 0;
  double r = 0;          // reference radius m·N/2
  double rb = 0;         // base radius
  double ra = 0;         // tip radius: the inner circle
  double rf = 0;         // actual root radius, at the middle of a space
  double rOut = 0;       // rim radius
  double psi = 0;        // half the angular space width on the reference circle
  double dPsi = 0;       // widening of each flank by the backlash, as an angle
  double rfNominal = 0;  // r + m·(1.25 + x), where the rim is measured from
  bool pointed = false;  // the space bottoms were shaped by the cutter simulation
};

RingGeometry ringGeometry(const RingParams& p);

}  // namespace cw
