// Cubic Bézier primitives: evaluation, straight segments, reversal, transforms, arcs.
#include "core/geometry/bezier.h"

#include <algorithm>

namespace cw {

// Controls at the thirds make the point at t equal a + (b − a)·t, so equal parameter steps cover
// equal lengths.
Bezier straightSegment(Point a, Point b) {
  const Point d = b - a;
  return {a, a + d * (1.0 / 3.0), a + d * (2.0 / 3.0), b};
}

Bezier reversed(const Bezier& b) { return {b.p3, b.p2, b.p1, b.p0}; }

std::vector<Bezier> reversedChain(const std::vector<Bezier>& chain) {
  std::vector<Bezier> out;
  out.reserve(chain.size());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out.push_back(reversed(*it));
  return out;
}

Transform Transform::rotation(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {c, -s, s, c, 0, 0};
}

Transform Transform::translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

Transform Transform::mirrorX() { return {1, 0, 0, -1, 0, 0}; }

// The matrix uses twice the angle: 0 gives the same map as mirrorX, and a quarter turn flips x
// instead.
Transform Transform::mirror(double angle) {
  const double c = std::cos(2 * angle), s = std::sin(2 * angle);
  return {c, s, s, -c, 0, 0};
}

// The matrix product this·f. The inner translation passes through this transform's linear part, so
// swapping the two generally gives a different map.
Transform Transform::after(const Transform& f) const {
  return {a * f.a + b * f.c, a * f.b + b * f.d,        c * f.a + d * f.c,
          c * f.b + d * f.d, a * f.tx + b * f.ty + tx, c * f.tx + d * f.ty + ty};
}

Bezier transformed(const Bezier& b, const Transform& t) {
  return {t.apply(b.p0), t.apply(b.p1), t.apply(b.p2), t.apply(b.p3)};
}

std::vector<Bezier> transformedChain(const std::vector<Bezier>& chain, const Transform& t) {
  std::vector<Bezier> out;
  out.reserve(chain.size());
  for (const Bezier& b : chain) out.push_back(transformed(b, t));
  return out;
}

bool isStraight(const Bezier& b) {
  const Point chord = b.p3 - b.p0;
  const double length = norm(chord);
  // With no chord there is no direction to test against, and dividing by the length would fail.
  // Such a segment counts as straight only if its controls coincide with it too.
  if (length < 1e-12) return distance(b.p1, b.p0) <= 1e-12 && distance(b.p2, b.p0) <= 1e-12;
  const double e = 1e-9 + 1e-7 * length;
  const Point u = chord * (1.0 / length);
  for (const Point& c : {b.p1, b.p2}) {
    const Point v = c - b.p0;
    if (std::fabs(cross(u, v)) > e) return false;
    const double along = dot(u, v);
    // A control beyond either end is rejected even when it lies on the line, since the curve could
    // then overshoot and double back.
    if (along < -e || along > length + e) return false;
  }
  return true;
}

void appendCubicArc(std::vector<Bezier>& out, double radius, double a0, double a1) {
  const double span = a1 - a0;
  // Quarter turns, bounded before the cast: a span that is not finite (or absurdly many
  // turns) must not become an integer it cannot hold.
  const double quarters = std::ceil(std::fabs(span) / (kPi / 2));
  // A zero span still yields one degenerate piece, and so does NaN, because its comparison is
  // false. A span of 171° gives ceil(1.9) = 2 pieces of 85.5°.
  const int n = quarters >= 1 ? static_cast<int>(std::min(quarters, 1024.0)) : 1;
  const double s = span / n;
  // The standard handle length for a circular arc, about 0.5523·radius for a quarter turn. A
  // clockwise span makes it negative, which turns the handles round without a separate case.
  const double h = 4.0 / 3.0 * std::tan(s / 4) * radius;
  double ca = std::cos(a0), sa = std::sin(a0);
  for (int i = 0; i < n; ++i) {
    const double a = a0 + s * (i + 1);
    const double cb = std::cos(a), sb = std::sin(a);
    const Point start{radius * ca, radius * sa};
    const Point end{radius * cb, radius * sb};
    out.push_back({start, start + Point{-sa, ca} * h, end - Point{-sb, cb} * h, end});
    // Reusing the end's cosine and sine makes the next piece start at exactly the same point,
    // leaving no rounding gap.
    ca = cb;
    sa = sb;
  }
}

std::vector<Bezier> cubicArc(double radius, double a0, double a1) {
  std::vector<Bezier> out;
  appendCubicArc(out, radius, a0, a1);
  return out;
}

}  // namespace cw
