// The generating rack as a wheel: its outline for a run of teeth, and the window of rack
// that is shown, exported and turned into a solid.
#pragma once

#include <optional>
#include <vector>

#include "core/common/kinds.h"
#include "core/geometry/bezier.h"
#include "core/geometry/outline.h"

namespace cw {

struct RackOutline {
  std::vector<Bezier> segs;  // straight Béziers of one closed clockwise loop
  std::vector<SegmentKind> types;
};

// Rack frame: x along the rack, y towards the mating gear, reference line y = 0, tips at
// y = ha, roots at y = −hf, body bottom at y = −hf − body; tooth k centred at (k + ½)·p.
struct RackGeometry {
  double m = 0;
  double alpha = 0;
  double p = 0;     // pitch π·m
  double ha = 0;    // addendum
  double hf = 0;    // dedendum
  double body = 0;  // body height below the root line, mm
  double wt = 0;    // half the tooth width at the tip line
  double wr = 0;    // half the tooth width at the root line

  // The closed loop of teeth k0 … k1 (k1 < k0 is taken as k0), whole pitches from k0·p
  // to (k1 + 1)·p.
  RackOutline outline(int k0, int k1) const;
};

// `body` is in units of m (3 when the object sets none).
RackGeometry rackGeometry(double m, double alpha, double body = 3);

// What the window is computed from, taken from the document and the solution.
struct RackWindowInput {
  // Contact distances along the rack of the children that mesh with it (their `angle`);
  // the parent's contact point 0 is always included.
  std::vector<double> contacts;
  // Tip radii of the rack's parent and of those children.
  std::vector<double> tipRadii;
  RackDisplay display = RackDisplay::Fade;
  std::optional<double> endMargin;  // null: automatic
  double teeth = 1;                 // the object's `teeth`
  double pitch = 0;                 // p
};

struct RackWindow {
  RackDisplay mode = RackDisplay::Fade;
  double x0 = 0;  // window ends along the rack
  double x1 = 0;
  int k0 = 0;     // first tooth, length mode only
  double lo = 0;  // outermost contact positions
  double hi = 0;
  double margin = 0;
  double autoMargin = 0;  // written as "auto" (a reserved word here)
  int teeth = 1;
};

struct RackToothRange {
  int first = 0;
  int last = 0;
};

RackWindow rackWindow(const RackWindowInput& in);

// The piece of whole teeth that exports and solids use at the given travel.
RackToothRange rackToothRange(const RackWindow& w, double pitch, double travel);

// The travel a finite rack is drawn and exported at: in length mode it jumps back by whole
// teeth so the rack keeps covering its contacts; other modes use the travel as it is.
double wrapRackTravel(const RackWindow& w, double pitch, double travel);

}  // namespace cw
