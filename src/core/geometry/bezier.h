// Points, cubic Béziers and the small operations every outline is built from.
#pragma once

#include <cmath>
#include <vector>

#include "core/common/math.h"

namespace cw {

// A point or vector in millimetres, y up.
struct Point {
  double x = 0;
  double y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
inline Point operator*(double s, Point a) { return {a.x * s, a.y * s}; }
inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// Plain square root: lengths here are millimetres, far from overflow.
inline double norm(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline double distance(Point a, Point b) { return norm(a - b); }

// A cubic segment: start, first control, second control, end.
struct Bezier {
  Point p0;
  Point p1;
  Point p2;
  Point p3;
};

// The point at parameter t in [0, 1].
inline Point bezierPoint(const Bezier& b, double t) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  return {b0 * b.p0.x + b1 * b.p1.x + b2 * b.p2.x + b3 * b.p3.x,
          b0 * b.p0.y + b1 * b.p1.y + b2 * b.p2.y + b3 * b.p3.y};
}

// A straight segment: controls at the thirds of the chord.
Bezier straightSegment(Point a, Point b);

// The same segment run from end to start.
Bezier reversed(const Bezier& b);

// A chain run backwards: segments in reverse order, each reversed.
std::vector<Bezier> reversedChain(const std::vector<Bezier>& chain);

// An affine map p -> (a·x + b·y + tx, c·x + d·y + ty): rotations, mirrors, translations.
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  static Transform rotation(double angle);
  static Transform translation(double dx, double dy);
  // Mirror in the x-axis (y -> -y).
  static Transform mirrorX();
  // Mirror in the line through the origin at `angle`.
  static Transform mirror(double angle);
  // This transform applied after `first`.
  Transform after(const Transform& first) const;
};

Bezier transformed(const Bezier& b, const Transform& t);
std::vector<Bezier> transformedChain(const std::vector<Bezier>& chain, const Transform& t);

// Whether the segment is a straight line (its controls on the chord, within a small
// length-relative tolerance).
bool isStraight(const Bezier& b);

// The circle arc about the origin from angle a0 to a1 (clockwise when a1 < a0), cut into
// equal pieces of at most a quarter turn.
std::vector<Bezier> cubicArc(double radius, double a0, double a1);
// Same, appended to `out` (no allocation beyond the vector's growth).
void appendCubicArc(std::vector<Bezier>& out, double radius, double a0, double a1);

}  // namespace cw
