// The chain path around two wheels, its offsets and the snapped wheel distance.
#include "core/geometry/chain_path.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"
#include "core/common/numbers.h"

namespace cw {

ChainPath chainPath(double RA, double RB, double NA, double NB, double p, double d) {
  ChainPath c;
  c.RA = RA;
  c.RB = RB;
  c.d = d;
  c.p = p;
  c.uA = 2 * kPi / NA;
  c.uB = 2 * kPi / NB;
  // The tilt of the straights caused by unequal radii. The clamp keeps asin defined when the
  // wheels are closer than the difference of their radii.
  c.beta = std::asin(std::clamp((RA - RB) / d, -1.0, 1.0));
  c.phiT = kPi / 2 - c.beta;
  // Wraps and spans are all counted in pitches, so they can be summed. Two wheels with 20 teeth at
  // p = 2 and d = 50 give 10 + 25 + 10 + 25 = 70.
  c.WA = (kPi + 2 * c.beta) / c.uA;
  c.WB = (kPi - 2 * c.beta) / c.uB;
  c.span = d * std::cos(c.beta);
  c.L = c.span / p;
  c.total = c.WA + c.L + c.WB + c.L;
  return c;
}

PathPoint ChainPath::pos(double s) const {
  s = std::fmod(s, total);
  // fmod keeps the sign of s, so negative positions are brought back into one lap here.
  if (s < 0) s += total;
  auto onWheel = [](Point centre, double radius, double theta) {
    const double c = std::cos(theta), n = std::sin(theta);
    return PathPoint{centre + Point{c, n} * radius, {n, -c}};
  };
  // The lap starts at A's lower tangent point and runs clockwise round A, along the upper
  // straight, round B and back below. Each section subtracts its length, so the next one counts
  // from 0.
  if (s < WA) return onWheel({0, 0}, RA, -phiT - s * uA);
  s -= WA;
  const Point down{std::cos(beta), -std::sin(beta)};
  if (s < L) return {Point{RA * std::cos(phiT), RA * std::sin(phiT)} + down * (s * p), down};
  s -= L;
  if (s < WB) return onWheel({d, 0}, RB, phiT - s * uB);
  s -= WB;
  const Point back{-std::cos(beta), -std::sin(beta)};
  return {Point{d + RB * std::cos(phiT), -RB * std::sin(phiT)} + back * (s * p), back};
}

std::vector<Bezier> ChainPath::offsetLoop(double k) const {
  std::vector<Bezier> loop;
  // Growing both radii by the same k leaves the tangent angles unchanged, so the unshifted phiT
  // and beta still apply.
  appendCubicArc(loop, RA + k, -phiT, -phiT - (kPi + 2 * beta));
  const Point upperA = loop.back().p3;
  const Point upperB{d + (RB + k) * std::cos(phiT), (RB + k) * std::sin(phiT)};
  loop.push_back(straightSegment(upperA, upperB));
  const std::size_t first = loop.size();
  appendCubicArc(loop, RB + k, phiT, -phiT);
  const Transform shift = Transform::translation(d, 0);
  for (std::size_t i = first; i < loop.size(); ++i) loop[i] = transformed(loop[i], shift);
  loop.push_back(straightSegment(loop.back().p3, loop.front().p0));
  return loop;
}

SnappedDistance snapDistance(double RA, double RB, double NA, double NB, double p, double target,
                             bool even) {
  auto totalAt = [&](double d) { return chainPath(RA, RB, NA, NB, p, d).total; };
  const double least = RA + RB + 0.5 * p;
  // Written as a negation so that NaN fails the comparison and is replaced as well.
  if (!(target >= least) || !std::isfinite(target)) target = least;
  const double exact = totalAt(target);
  double count = roundHalfUp(exact);
  // An odd count moves to the even neighbour nearer the exact value: 71.3 goes to 72, 70.8 to 70.
  if (even && std::fmod(count, 2) != 0) count += exact > count ? 1 : -1;
  const double step = even ? 2 : 1;
  const double atLeast = totalAt(least);
  // Rounding can land below what the least distance already needs. Whole steps are added, which
  // keeps an even count even: 60 against 60.4 becomes 61, or 62 when even.
  if (atLeast > count) count += step * std::ceil((atLeast - count) / step);
  // The bisection relies on the total growing with the distance, and the upper bound leaves enough
  // straight length to exceed the count.
  double lo = least, hi = std::max(3 * target, least + count * p);
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    if (totalAt(mid) < count)
      lo = mid;
    else
      hi = mid;
  }
  return {(lo + hi) / 2, static_cast<int>(count)};
}

}  // namespace cw
