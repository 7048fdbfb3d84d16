// Typed scene paths: building, bounds, flattening for hit tests and the path data text.
#include "core/views/scene_path.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
// Records paths as typed commands and derives bounds, reach and polylines from them. Every drawing
// call ends in push, which widens the bounds and raises the version; flattened compares that
// version with the one it last worked from to decide whether its cached polylines still stand. A
// command stores no start point: it begins where the one before ended, so the order of calls
// shapes the path. Arcs become cubics before they are flattened, and cubics are cut into equal
// parameter steps.
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// Equal steps within `tolerance` of the cubic (its second differences bound the chord error).
int cubicSteps(const Bezier& b, double tolerance) {
  const Point d1 = b.p0 - b.p1 * 2 + b.p2, d2 = b.p1 - b.p2 * 2 + b.p3;
  const double dd = std::sqrt(std::max(dot(d1, d1), dot(d2, d2)));
  // The chord error is at most 0.75·dd/n². For (0,0), (0,10), (10,10), (10,0), dd is 14.14, so a
  // tolerance of 0.1 needs 10.3, rounded up to 11 steps.
  const double n = std::ceil(std::sqrt(0.75 * dd / std::max(tolerance, 1e-12)));
  return std::isfinite(n) ? static_cast<int>(std::clamp(n, 1.0, 256.0)) : 1;
}
}  // namespace

void Box::add(Point p) {
  // One bad coordinate would otherwise spoil the box for good.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (empty()) {
    *this = {p.x, p.y, p.x, p.y};
    return;
  }
  x0 = std::min(x0, p.x);
  y0 = std::min(y0, p.y);
  x1 = std::max(x1, p.x);
  y1 = std::max(y1, p.y);
}

ScenePath::ScenePath() : serial_(nextSerial()) {}

void ScenePath::push(const Command& c) {
  commands_.push_back(c);
  ++version_;
  switch (c.op) {
    case Op::Cubic:
      bounds_.add(c.c1);
      bounds_.add(c.c2);
      bounds_.add(c.p);
      break;
    case Op::Arc: {
      const double r = std::fabs(c.c1.x);
      bounds_.add({c.p.x - 2 * r, c.p.y - 2 * r});
      bounds_.add({c.p.x + 2 * r, c.p.y + 2 * r});
      break;
    }
    default:
      bounds_.add(c.p);
  }
}

void ScenePath::moveTo(Point p) {
  start_ = p;
  push({Op::Move, {}, {}, p});
}

void ScenePath::lineTo(Point p) { push({Op::Line, {}, {}, p}); }

void ScenePath::curveTo(Point c1, Point c2, Point end) { push({Op::Cubic, c1, c2, end}); }

// b.p0 is not stored, so the path must already stand there.
void ScenePath::segment(const Bezier& b) {
  if (isStraight(b))
    lineTo(b.p3);
  else
    curveTo(b.p1, b.p2, b.p3);
}

// Close carries the start point as its end, so flattening treats it as a line home.
void ScenePath::close() { push({Op::Close, {}, {}, start_}); }

void ScenePath::dot(Point p) {
  start_ = p;
  push({Op::Dot, {}, {}, p});
}

void ScenePath::arcTo(double radius, bool largeArc, bool sweep, Point end) {
  // c1 holds the radius and c2 the two flags, not points; code that reads control points must
  // treat arcs apart.
  push({Op::Arc, {radius, 0}, {largeArc ? 1.0 : 0.0, sweep ? 1.0 : 0.0}, end});
}

void ScenePath::appendLoop(std::span<const Bezier> loop) {
  if (loop.empty()) return;
  moveTo(loop.front().p0);
  for (const Bezier& b : loop) segment(b);
  close();
}

void ScenePath::appendLoops(const std::vector<std::vector<Bezier>>& loops) {
  for (const std::vector<Bezier>& loop : loops) appendLoop(loop);
}

void ScenePath::appendPolylines(const std::vector<std::vector<Point>>& strokes) {
  for (const std::vector<Point>& s : strokes) {
    if (s.empty()) continue;
    moveTo(s.front());
    for (std::size_t i = 1; i < s.size(); ++i) lineTo(s[i]);
  }
}

void ScenePath::clear() {
  commands_.clear();
  bounds_ = Box{};
  // Without a new version flattened would go on returning the old outline.
  ++version_;
}

bool ScenePath::sameCommands(const ScenePath& other) const {
  const auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };
  return std::equal(commands_.begin(), commands_.end(), other.commands_.begin(),
                    other.commands_.end(), [&](const Command& a, const Command& b) {
                      return a.op == b.op && same(a.c1, b.c1) && same(a.c2, b.c2) && same(a.p, b.p);
                    });
}

double ScenePath::reach() const {
  double r = 0;
  const auto far = [&r](Point p) { r = std::max(r, std::hypot(p.x, p.y)); };
  Point at;
  for (const Command& c : commands_) {
    far(c.p);
    if (c.op == Op::Cubic) {
      far(c.c1);
      far(c.c2);
    } else if (c.op == Op::Arc) {
      // The arc's circle passes through its end and is at least as wide as its chord.
      const double across = std::max(2 * std::fabs(c.c1.x), distance(at, c.p));
      // From (10, 0) to (0, 10) with radius 5 the chord, 14.14, exceeds the diameter, so the reach
      // is 10 + 14.14.
      r = std::max(r, std::hypot(c.p.x, c.p.y) + across);
    }
    at = c.p;
  }
  return r;
}

std::vector<Bezier> arcBeziers(Point from, double r, bool large, bool sweep, Point to) {
  r = std::fabs(r);
  const double d = distance(from, to);
  if (r == 0 || d == 0 || !std::isfinite(r) || !std::isfinite(d))
    return {straightSegment(from, to)};
  // A radius too short to span the ends grows to half the chord, giving a half circle.
  if (r < d / 2) r = d / 2;
  const Point mid = (from + to) * 0.5;
  const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
  const Point dir = (to - from) * (1 / d);
  const Point normal{-dir.y, dir.x};
  // The flags pick one of two centres; in y-down coordinates sweep 1 is clockwise on screen,
  // which in the path's own coordinates is the positive angle direction.
  const double sign = (large != sweep) ? 1 : -1;
  // From (5, 0) to (0, 5) with radius 5, small and sweep 1, the sign is +1 and the centre falls on
  // the origin: a quarter turn from 0 to π/2.
  const Point c = mid + normal * (h * sign);
  const double a0 = std::atan2(from.y - c.y, from.x - c.x);
  double a1 = std::atan2(to.y - c.y, to.x - c.x);
  // atan2 jumps at ±π; a full turn is added or taken off so that the arc runs the way sweep asks.
  if (sweep && a1 < a0) a1 += 2 * kPi;
  if (!sweep && a1 > a0) a1 -= 2 * kPi;
  std::vector<Bezier> out = cubicArc(r, a0, a1);
  for (Bezier& b : out) b = transformed(b, Transform::translation(c.x, c.y));
  return out;
}

const std::vector<std::vector<Point>>& ScenePath::flattened(double tolerance) const {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = 1e-3;
  // Polylines made at 0.1 serve requests from 0.05 to 0.2, so small zoom steps reuse them; the
  // result may be up to twice as coarse as asked.
  if (flatVersion_ == version_ && tolerance >= flatTolerance_ / 2 &&
      tolerance <= flatTolerance_ * 2)
    return flat_;
  flat_.clear();
  Point cur;
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::Move:
      case Op::Dot:
        flat_.push_back({c.p});
        break;
      case Op::Line:
      case Op::Close:
        if (flat_.empty()) flat_.push_back({cur});
        flat_.back().push_back(c.p);
        break;
      case Op::Cubic: {
        if (flat_.empty()) flat_.push_back({cur});
        const Bezier b{cur, c.c1, c.c2, c.p};
        const int n = cubicSteps(b, tolerance);
        // Starts at 1 because the curve's first point is already the last one in the ring.
        for (int i = 1; i <= n; ++i) flat_.back().push_back(bezierPoint(b, double(i) / n));
        break;
      }
      case Op::Arc: {
        if (flat_.empty()) flat_.push_back({cur});
        for (const Bezier& b : arcBeziers(cur, c.c1.x, c.c2.x != 0, c.c2.y != 0, c.p)) {
          const int n = cubicSteps(b, tolerance);
          for (int i = 1; i <= n; ++i) flat_.back().push_back(bezierPoint(b, double(i) / n));
        }
        break;
      }
    }
    cur = c.p;
  }
  flatTolerance_ = tolerance;
  flatVersion_ = version_;
  return flat_;
}

}  // namespace cw
