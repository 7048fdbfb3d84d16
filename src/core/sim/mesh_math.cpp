// Centre distances, contact ratios and the contact model of a meshing pair.
#include "core/sim/mesh_math.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"
#include "core/geometry/involute.h"

namespace cw {

double lineOfActionReach(double rb, double R) { return std::sqrt(std::max(0.0, R * R - rb * rb)); }

namespace {
double basePitch(const MeshWheel& g) { return g.N > 0 ? 2 * kPi * g.rb / g.N : 0; }
// An empty contact path (the ends crossed) is no contact at all, never a negative ratio.
double ratioOver(double span, double pitch) { return pitch > 0 && span > 0 ? span / pitch : 0; }
}  // namespace

// Both ends are limited by each gear's involute start radius: contact below it would be on
// the fillet, which does not carry an involute action. Limiting one side only would make a
// symmetric pair's ratio depend on which gear is the parent.
ContactSpan externalContact(const MeshWheel& g1, const MeshWheel& g2, double a, double alphaW) {
  ContactSpan s;
  s.L = a * std::sin(alphaW);
  s.sHi = std::min(lineOfActionReach(g1.rb, g1.ra), s.L - lineOfActionReach(g2.rb, g2.rStar));
  s.sLo = std::max(lineOfActionReach(g1.rb, g1.rStar), s.L - lineOfActionReach(g2.rb, g2.ra));
  s.contactRatio = ratioOver(s.sHi - s.sLo, basePitch(g1));
  return s;
}

ContactSpan internalContact(const MeshWheel& pinion, const MeshWheel& ring, double a,
                            double alphaW) {
  ContactSpan s;
  s.L = a * std::sin(alphaW);
  s.sHi = lineOfActionReach(pinion.rb, pinion.ra);
  s.sLo = std::max(lineOfActionReach(pinion.rb, pinion.rStar),
                   lineOfActionReach(ring.rb, ring.ra) - s.L);
  s.contactRatio = ratioOver(s.sHi - s.sLo, basePitch(pinion));
  return s;
}

ContactSpan rackContact(const MeshWheel& gear) {
  ContactSpan s;
  const double sinA = std::sin(gear.alpha);
  const double ha = gear.m;
  const double st =
      sinA > 0 ? (gear.r + gear.x * gear.m - ha - gear.rb * std::cos(gear.alpha)) / sinA : 0;
  s.sHi = lineOfActionReach(gear.rb, gear.ra);
  s.sLo = std::max(lineOfActionReach(gear.rb, gear.rStar), st);
  s.contactRatio = ratioOver(s.sHi - s.sLo, basePitch(gear));
  return s;
}

Point MeshEngine::tangentPoint() const { return {rb * std::cos(w), -rb * std::sin(w)}; }
Point MeshEngine::direction() const { return {std::sin(w), std::cos(w)}; }
Point MeshEngine::pointAt(double h) const { return tangentPoint() + direction() * h; }

std::vector<ContactPoint> MeshEngine::contacts(double t) const {
  std::vector<ContactPoint> out;
  if (N <= 0 || !std::isfinite(t)) return out;
  const double base = t + psi + involute(alpha) + w;
  for (int j = 0; j < N; ++j) {
    double u = std::remainder(base + 2 * kPi * j / N, 2 * kPi);  // in [−π, π]
    if (u <= -kPi) u += 2 * kPi;
    const double h = rb * u;
    if (h >= s0 - 1e-9 && h <= s1 + 1e-9) out.push_back({pointAt(h), h});
  }
  return out;
}

}  // namespace cw
