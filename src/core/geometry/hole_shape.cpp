// Centre hole shapes as closed loops: round, D-flat, double-D, keyway, hex, square and
// nut-trap pockets, with the DIN 6885 key and ISO 4032 nut tables.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/geometry/hole_set.h"

namespace cw {

// A hole description becomes closed loops about the origin, with the largest radius they reach.
// holeShape fills in defaults and picks a builder: arcs and straight segments for the D and keyway
// outlines, corner polygons for hex, square and nut pockets. The D and keyway outlines are built
// facing +x and turned afterwards, while polygons take the angle into their first corner. Nut
// pockets on a circle also go through the convex overlap tests, which decide whether the shape is
// marked as overlapping.
const std::vector<KeySpec>& keyTable() {
  static const std::vector<KeySpec> table = {
      {6, 8, 2, 2, 1.2, 1},        {8, 10, 3, 3, 1.8, 1.4},  {10, 12, 4, 4, 2.5, 1.8},
      {12, 17, 5, 5, 3, 2.3},      {17, 22, 6, 6, 3.5, 2.8}, {22, 30, 8, 7, 4, 3.3},
      {30, 38, 10, 8, 5, 3.3},     {38, 44, 12, 8, 5, 3.3},  {44, 50, 14, 9, 5.5, 3.8},
      {50, 58, 16, 10, 6, 4.3},    {58, 65, 18, 11, 7, 4.4}, {65, 75, 20, 12, 7.5, 4.9},
      {75, 85, 22, 14, 9, 5.4},    {85, 95, 25, 14, 9, 5.4}, {95, 110, 28, 16, 10, 6.4},
      {110, 130, 32, 18, 11, 7.4},
  };
  return table;
}

const std::vector<NutSpec>& nutTable() {
  static const std::vector<NutSpec> table = {
      {"M2", 4, 1.6, 2.4}, {"M2.5", 5, 2, 2.9},  {"M3", 5.5, 2.4, 3.4},
      {"M4", 7, 3.2, 4.5}, {"M5", 8, 4.7, 5.5},  {"M6", 10, 5.2, 6.6},
      {"M8", 13, 6.8, 9},  {"M10", 16, 8.4, 11}, {"M12", 18, 10.8, 13.5},
  };
  return table;
}

// Relies on the rows ascending without gaps, since only the upper bound is compared. A bore of 12
// fails 12 < 12 and takes the next row, with a 5 mm key; a bore of 4 stops at the first row.
const KeySpec& keyForBore(double bore) {
  const std::vector<KeySpec>& table = keyTable();
  for (const KeySpec& row : table)
    if (bore < row.to) return row;
  return table.back();
}

const NutSpec& nutForSize(std::string_view size) {
  for (const NutSpec& nut : nutTable())
    if (nut.size == size) return nut;
  // The fallback is found by position, so a row added ahead of M3 would change it.
  return nutTable()[2];
}

namespace {

using Loop = std::vector<Bezier>;

Loop circleLoop(double radius, Point centre = {}) {
  return transformedChain(cubicArc(radius, 0, 2 * kPi), Transform::translation(centre.x, centre.y));
}

// A closed polygon of straight Béziers through the corners, in order.
Loop polygonLoop(const std::vector<Point>& corners) {
  Loop loop;
  loop.reserve(corners.size());
  // The modulo joins the last corner back to the first, which closes the loop.
  for (size_t i = 0; i < corners.size(); ++i)
    loop.push_back(straightSegment(corners[i], corners[(i + 1) % corners.size()]));
  return loop;
}

std::vector<Point> regularCorners(int n, double circumradius, double first, Point centre = {}) {
  std::vector<Point> corners;
  for (int k = 0; k < n; ++k) {
    const double a = first + 2 * kPi * k / n;
    corners.push_back(centre + Point{std::cos(a), std::sin(a)} * circumradius);
  }
  return corners;
}

// A regular polygon of `n` corners on the circumradius, the first at `first`.
Loop regularPolygon(int n, double circumradius, double first, Point centre = {}) {
  return polygonLoop(regularCorners(n, circumradius, first, centre));
}

Loop dFlatLoop(double R, double flat) {
  // The flat is measured from the far side of the circle, so d = 10 and flat = 8.5 put it at x =
  // 3.5. The clamp keeps it inside the circle, so neither the arc nor the straight edge shrinks to
  // nothing.
  const double x = std::clamp(flat - R, -0.95 * R, 0.999 * R);
  const double theta = std::acos(x / R);
  Loop loop = cubicArc(R, theta, 2 * kPi - theta);
  loop.push_back(straightSegment({x, -R * std::sin(theta)}, {x, R * std::sin(theta)}));
  return loop;
}

// Flats closer than 5 % of the radius to the centre would meet; they are kept apart.
Loop doubleDLoop(double R, double flat) {
  // Here the flat is the whole distance between both sides, hence the half: d = 10 and flat = 7
  // give x = 3.5.
  const double x = std::clamp(flat / 2, 0.05 * R, 0.999 * R);
  const double theta = std::acos(x / R);
  const double y = R * std::sin(theta);
  Loop loop = cubicArc(R, theta, kPi - theta);
  loop.push_back(straightSegment({-x, y}, {-x, -y}));
  // The lower arc starts at (-x, -y), where the left flat ended, and stops at (x, -y), where the
  // right flat begins.
  appendCubicArc(loop, R, kPi + theta, 2 * kPi - theta);
  loop.push_back(straightSegment({x, -y}, {x, y}));
  return loop;
}

HoleShape keywayShape(double R, const KeySpec& key) {
  // A key narrower than 5 % of the radius would make a slit that closes on itself.
  const double w = std::clamp(key.b / 2, 0.05 * R, 0.95 * R);
  // The depth runs from the centre. A bore of 20 takes the row with b = 6 and t2 = 2.8, so the
  // bottom lies at 12.8, and its corners, 3 off the axis, reach about 13.15.
  const double depth = R + std::max(0.0, key.t2);
  const double a = std::asin(w / R);
  Loop loop = cubicArc(R, a, 2 * kPi - a);
  const Point arcEnd{std::sqrt(R * R - w * w), -w};
  loop.push_back(straightSegment(arcEnd, {depth, -w}));
  loop.push_back(straightSegment({depth, -w}, {depth, w}));
  loop.push_back(straightSegment({depth, w}, {arcEnd.x, w}));
  HoleShape shape;
  shape.loops.push_back(std::move(loop));
  // The keyway's outer corners reach beyond its bottom line.
  shape.extent = std::hypot(depth, w);
  shape.key = key;
  return shape;
}

// A positive bcd spreads the pockets around a circle with an optional bore. Otherwise there is one
// pocket at the centre, and count and bore are ignored.
HoleShape nutTrapShape(const HoleParams& hole, double angle) {
  HoleShape shape;
  const NutSpec& nut = nutForSize(hole.size.empty() ? "M3" : hole.size);
  shape.nut = nut;
  const double clearance = std::max(0.0, hole.clearance.value_or(0.2));
  // Converts the width across flats, with clearance on both sides, to a corner radius: M3 with the
  // default 0.2 gives 5.9 / √3, about 3.41.
  const double c = (nut.s + 2 * clearance) / std::sqrt(3.0);
  const int n = std::clamp(hole.count.value_or(1), 1, 24);
  const double bcd = hole.bcd.value_or(0);
  if (bcd > 0) {
    const double bore = hole.bore.value_or(0);
    if (bore > 0) shape.loops.push_back(circleLoop(bore / 2));
    std::vector<std::vector<Point>> pockets;
    for (int k = 0; k < n; ++k) {
      const double phi = angle + 2 * kPi * k / n;
      const Point centre = Point{std::cos(phi), std::sin(phi)} * (bcd / 2);
      // Starting at phi points one corner straight outward, which is why the extent below can be
      // bcd / 2 + c exactly.
      pockets.push_back(regularCorners(6, c, phi, centre));
      shape.loops.push_back(polygonLoop(pockets.back()));
    }
    // Each test assigns the flag instead of adding to it, so the loops must stop at the first hit
    // or a later miss would clear it.
    for (size_t i = 0; i < pockets.size() && !shape.overlapping; ++i) {
      shape.overlapping = bore > 0 && convexPolygonMeetsCircle(pockets[i], bore / 2);
      for (size_t j = i + 1; j < pockets.size() && !shape.overlapping; ++j)
        shape.overlapping = convexPolygonsOverlap(pockets[i], pockets[j]);
    }
    shape.extent = std::max(std::max(0.0, bore / 2), bcd / 2 + c);
  } else {
    shape.loops.push_back(regularPolygon(6, c, angle));
    shape.extent = c;
  }
  return shape;
}

// Overlaps smaller than this are taken for touching.
constexpr double kOverlapTolerance = 1e-9;

// The projections of the corners onto an axis, as their least and largest value.
std::pair<double, double> projection(const std::vector<Point>& corners, Point axis) {
  double lo = dot(corners[0], axis), hi = lo;
  for (const Point& p : corners) {
    lo = std::min(lo, dot(p, axis));
    hi = std::max(hi, dot(p, axis));
  }
  return {lo, hi};
}

// True when some edge normal of `a` separates the two polygons.
bool separatedByEdgeOf(const std::vector<Point>& a, const std::vector<Point>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    const Point edge = a[(i + 1) % a.size()] - a[i];
    const double length = norm(edge);
    if (length <= 0) continue;
    // The axis has unit length so that the tolerance is a distance, whatever the edge's length.
    const Point axis{-edge.y / length, edge.x / length};
    const auto [aLo, aHi] = projection(a, axis);
    const auto [bLo, bHi] = projection(b, axis);
    if (aHi <= bLo + kOverlapTolerance || bHi <= aLo + kOverlapTolerance) return true;
  }
  return false;
}

}  // namespace

bool convexPolygonsOverlap(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  // Both directions are needed: the line that separates two convex polygons may run parallel to an
  // edge of only one of them.
  return !separatedByEdgeOf(a, b) && !separatedByEdgeOf(b, a);
}

bool convexPolygonMeetsCircle(const std::vector<Point>& polygon, double radius) {
  if (polygon.size() < 3 || !(radius > 0)) return false;
  // The origin inside the polygon: every edge has it on the same side.
  bool inside = true;
  double nearest = std::numeric_limits<double>::infinity();
  double side = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point p = polygon[i];
    const Point q = polygon[(i + 1) % polygon.size()];
    const Point edge = q - p;
    // The sign tells which side of the edge the origin is on. Signs are compared with one another,
    // so corners may run either way round.
    const double cross = edge.x * (-p.y) - edge.y * (-p.x);
    if (side == 0) side = cross;
    if (cross * side < 0) inside = false;
    // Clamping keeps the nearest point on the edge itself. The tiny divisor covers an edge of zero
    // length, where t becomes 0 and the corner is measured.
    const double t = std::clamp(-dot(p, edge) / std::max(dot(edge, edge), 1e-300), 0.0, 1.0);
    nearest = std::min(nearest, norm(p + edge * t));
  }
  // The inside test catches a polygon that surrounds the whole circle, where every edge is farther
  // away than the radius.
  return inside || nearest < radius - kOverlapTolerance;
}

HoleShape holeShape(const HoleParams& hole) {
  HoleShape shape;
  // A missing, zero or negative diameter becomes 0.1, so the builders can divide by R.
  const double d = std::max(0.1, hole.d.value_or(0));
  const double R = d / 2;
  const double angle = hole.angle.value_or(0);
  const Transform turn = Transform::rotation(angle);
  const double across = hole.af && *hole.af > 0 ? *hole.af : d;
  switch (hole.type) {
    case HoleType::None:
      return shape;
    case HoleType::Round:
      shape.loops.push_back(circleLoop(R));
      shape.extent = R;
      return shape;
    case HoleType::DFlat:
      shape.loops.push_back(transformedChain(dFlatLoop(R, hole.flat.value_or(0.85 * d)), turn));
      shape.extent = R;
      return shape;
    case HoleType::DoubleD:
      shape.loops.push_back(transformedChain(doubleDLoop(R, hole.flat.value_or(0.7 * d)), turn));
      shape.extent = R;
      return shape;
    case HoleType::Keyway: {
      KeySpec key = keyForBore(d);
      // The fields are from, to, b, h, t1 and t2 in that order, so an explicit key leaves the bore
      // range, height and shaft depth at zero.
      if (hole.key) key = {0, 0, hole.key->b, 0, 0, hole.key->t2};
      shape = keywayShape(R, key);
      shape.loops[0] = transformedChain(shape.loops[0], turn);
      return shape;
    }
    case HoleType::Hex:
      shape.extent = across / std::sqrt(3.0);
      // The extra π/6 turns a flat, not a corner, towards the angle; the square's π/4 does the
      // same. An across of 10 reaches about 5.77 for hex and 7.07 for square.
      shape.loops.push_back(regularPolygon(6, shape.extent, angle + kPi / 6));
      return shape;
    case HoleType::Square:
      shape.extent = across / std::sqrt(2.0);
      shape.loops.push_back(regularPolygon(4, shape.extent, angle + kPi / 4));
      return shape;
    case HoleType::NutTrap:
      return nutTrapShape(hole, angle);
  }
  return shape;
}

}  // namespace cw
