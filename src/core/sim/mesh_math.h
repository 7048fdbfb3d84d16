// Centre distances with profile shifts, contact ratios, backlash angles and the contact
// model of one meshing pair of wheels.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"
#include "core/geometry/centre_distance.h"

namespace cw {

// What the mesh computations read of a wheel's geometry (a gear, a pinion or a ring).
struct MeshWheel {
  int N = 0;
  double m = 0;
  double alpha = 0;
  double x = 0;
  double r = 0;
  double rb = 0;
  double ra = 0;
  double rStar = 0;  // involute start radius (the tip radius of a ring is `ra`)
  double psi = 0;    // half the tooth (gear) or space (ring) angle at the reference circle
  double dPsi = 0;   // backlash thinning (gear) or widening (ring) of each flank
};

// Distance along the line of action from a wheel's tangent point to where the circle of
// radius R crosses it.
double lineOfActionReach(double rb, double R);

// Where along the line of action contact can happen, measured from the tangent point of
// the reference wheel, and the contact ratio that spans.
struct ContactSpan {
  double L = 0;  // distance between the two tangent points (0 for racks)
  double sLo = 0;
  double sHi = 0;
  double contactRatio = 0;
};

ContactSpan externalContact(const MeshWheel& g1, const MeshWheel& g2, double a, double alphaW);
ContactSpan internalContact(const MeshWheel& pinion, const MeshWheel& ring, double a,
                            double alphaW);
ContactSpan rackContact(const MeshWheel& gear);

// The tooth contacts of a reference wheel along a line of action tilted by `w`, limited to
// [s0, s1]: tangent point T = rb(cos w, −sin w), direction e = (sin w, cos w).
struct ContactPoint {
  Point p;
  double h = 0;  // distance along the line from T
};

struct MeshEngine {
  int N = 0;
  double rb = 0;
  double psi = 0;
  double alpha = 0;  // transverse pressure angle of the reference wheel
  double w = 0;      // tilt of the line of action
  double s0 = 0;
  double s1 = 0;
  double L = 0;  // second tangent point: +L (external), −L (ring pairs), none (racks)

  Point tangentPoint() const;
  Point direction() const;
  Point pointAt(double h) const;
  // Contacts of the upper side for the reference wheel's rotation t relative to the frame.
  std::vector<ContactPoint> contacts(double t) const;
};

}  // namespace cw
