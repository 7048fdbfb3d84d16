// A belt as a straight strip of teeth along +x, for the 3D view to bend round its path.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"
#include "core/solids/solid_mesh.h"

namespace cw {

struct BeltStripSource {
  std::vector<Bezier> tooth;  // one tooth (beltTooth); empty for a flat belt
  double a = 0;               // where the teeth stand: the pitch line offset
  double back = 0;            // the band's thickness
  double pitch = 0;           // length of one piece along the belt
  int count = 0;              // pieces
  double thickness = 0;       // the belt's width, along z
  double bendRadius = 0;      // the smaller pitch radius it is bent round
};

// Pieces from x = −pitch/2 on, y = 0 the pitch line, z = ±thickness/2; closed along its
// length and open at its two ends, where the bent strip meets itself.
SolidMesh beltStrip(const BeltStripSource& source, double tol = 0);

// About how many triangles beltStrip makes of the source: one piece's lines, counted.
double beltStripTriangleEstimate(const BeltStripSource& source, double tol = 0);

}  // namespace cw
