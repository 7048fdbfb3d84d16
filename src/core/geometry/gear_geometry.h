// Outline, radii and angles of an external involute gear cut by the standard rack.
#pragma once

#include "core/geometry/outline.h"

namespace cw {

struct GearParams {
  int N = 0;                // teeth
  double m = 0;             // transverse module, mm
  double alpha = 0;         // transverse pressure angle, rad
  double x = 0;             // transverse profile shift coefficient
  double tipReduction = 0;  // tip lowered by tipReduction·m
  double backlash = 0;      // circumferential backlash in units of m
  double tol = 0;           // fit tolerance, mm; 0 or less means 0.001·m
};

// The `Outline` fields (outline, types, loops, stats) are part of the record.
struct GearGeometry : Outline {
  const char* kind = "external";
  int N = 0;
  double m = 0, alpha = 0, x = 0;
  double r = 0;      // reference radius
  double rb = 0;     // base radius
  double ra = 0;     // tip radius, after the top-land rule
  double rf = 0;     // root radius
  double psi = 0;    // half the angular tooth thickness at r, backlash taken off
  double dPsi = 0;   // angular thinning of each flank by the backlash
  double rStar = 0;  // involute start radius
  bool undercut = false;
};

GearGeometry gearGeometry(const GearParams& params);

}  // namespace cw
