// Belt presets, pulley grooves, belt teeth and the belt drive.
#include "core/geometry/belt_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"

namespace cw {

namespace {

using K = SegmentKind;

// The tooth braces fill height, tip radius, base width, angle and fillet in that order; the groove
// braces fill depth, radius, bottom width, angle and fillet. In GT2_2, {0.75, 0.555, 0, 40, 0.15}
// is a tooth 0.75 high with a 0.555 tip radius. The zero width and the angle are placeholders,
// since the round branches never read them.
BeltSpec roundBelt(std::string_view key, std::string_view name, double p, double a,
                   BeltToothSpec tooth, double back, BeltGrooveSpec groove) {
  return {key, name, p, a, BeltProfile::Round, tooth, back, groove};
}

// The key doubles as the display name. Both radii stay 0 here, because the trapezoid branches take
// their shape from width and angle.
BeltSpec trapezoidBelt(std::string_view key, double p, double a, BeltToothSpec tooth, double back,
                       BeltGrooveSpec groove) {
  return {key, key, p, a, BeltProfile::Trapezoid, tooth, back, groove};
}

// Where the ray from `from` along the unit `dir` leaves the circle of `radius` about the
// origin (the start itself when it is already outside).
double rayToCircle(Point from, Point dir, double radius) {
  // Solves |from + t·dir| = radius for the larger root, the point where the ray leaves the circle.
  // The formula drops the quadratic's leading factor, so `dir` must have length 1.
  const double b = dot(from, dir);
  const double disc = b * b - dot(from, from) + radius * radius;
  return std::max(0.0, -b + std::sqrt(std::max(0.0, disc)));
}

// The upper half of a groove from the bottom's end `start` along the flank direction F: the
// flank, stopping `fillet` short of the outside circle, and the fillet onto it. Returns the
// angle where the land begins.
double appendFlankAndFillet(std::vector<Bezier>& out, Point start, Point F, double Ro,
                            double fillet, int N) {
  // P is the sharp corner where the bare flank would meet the outside circle. The fillet replaces
  // it by stepping back `fillet` along the flank to M and forward the same arc length along the
  // circle to S, so `fillet` is a setback, not a radius. A flank shorter than the fillet collapses
  // to zero length at its start.
  const double t = rayToCircle(start, F, Ro);
  const Point P = start + F * t;
  const Point M = start + F * std::max(0.0, t - fillet);
  // The cap keeps the fillet short of the half pitch angle, so a land of at least 2e-4 rad remains
  // between neighbouring grooves and the outline can't fold back on itself.
  const double kappa = std::min(std::atan2(P.y, P.x) + fillet / Ro, kPi / N - 1e-4);
  const Point S{Ro * std::cos(kappa), Ro * std::sin(kappa)};
  out.push_back(straightSegment(start, M));
  // The first control lies along the flank and the second along the circle's tangent at S, so the
  // fillet joins both without a kink.
  out.push_back({M, M + F * (0.55 * fillet),
                 S - Point{-std::sin(kappa), std::cos(kappa)} * (0.55 * fillet), S});
  return kappa;
}

// `kinds` must hold one entry per segment of `pitch`, or types and outline drift apart. The pitch
// must also end exactly one pitch angle after its start, as the copies are laid end to end without
// joining segments. Each copy is turned from the original, so rounding does not build up around
// the wheel.
void repeatPitch(PulleyGeometry& g, const std::vector<Bezier>& pitch, const std::vector<K>& kinds,
                 int N) {
  g.outline.reserve(pitch.size() * N);
  g.types.reserve(pitch.size() * N);
  for (int k = 0; k < N; ++k) {
    const Transform turn = Transform::rotation(2 * kPi * k / N);
    for (const Bezier& b : pitch) g.outline.push_back(transformed(b, turn));
    g.types.insert(g.types.end(), kinds.begin(), kinds.end());
  }
  g.loops = {{0, g.outline.size()}};
  g.stats.segmentsPerTooth = static_cast<int>(pitch.size());
  g.stats.totalSegments = static_cast<int>(g.outline.size());
}

}  // namespace

// Built on the first call and kept for the whole run, so references to its rows stay valid.
// beltForKey falls back on a row by index, which makes the row order matter.
const std::vector<BeltSpec>& beltTable() {
  static const std::vector<BeltSpec> table = {
      roundBelt("GT2_2", "GT2 2 mm", 2, 0.254, {0.75, 0.555, 0, 40, 0.15}, 0.63,
                {0.8, 0.62, 0, 40, 0.15}),
      roundBelt("GT2_3", "GT2 3 mm", 3, 0.381, {1.14, 0.85, 0, 40, 0.25}, 1.26,
                {1.2, 0.95, 0, 40, 0.25}),
      roundBelt("HTD3M", "HTD 3M", 3, 0.381, {1.17, 0.85, 0, 40, 0.25}, 1.23,
                {1.22, 0.97, 0, 40, 0.25}),
      roundBelt("HTD5M", "HTD 5M", 5, 0.5715, {2.06, 1.45, 0, 40, 0.4}, 1.74,
                {2.13, 1.75, 0, 40, 0.35}),
      roundBelt("HTD8M", "HTD 8M", 8, 0.686, {3.38, 2.35, 0, 40, 0.6}, 2.22,
                {3.5, 2.7, 0, 40, 0.6}),
      trapezoidBelt("T5", 5, 0.5, {1.2, 0, 2.65, 40, 0.3}, 1, {1.35, 0, 2.95, 40, 0.3}),
      trapezoidBelt("T10", 10, 1, {2.5, 0, 5.3, 40, 0.6}, 2, {2.75, 0, 5.9, 40, 0.6}),
      {"FLAT", "Flat belt", 0, 0, BeltProfile::Flat, {}, 2, {}},
  };
  return table;
}

const BeltSpec& beltForKey(std::string_view key) {
  const auto& table = beltTable();
  for (const BeltSpec& b : table)
    if (b.key == key) return b;
  // Index 3 is HTD5M; a row inserted above it would silently change the fallback.
  return table[3];
}

PulleyGeometry pulleyGeometry(int N, const BeltSpec& belt) {
  N = std::max(3, N);
  if (belt.profile == BeltProfile::Flat) return flatPulley(N * belt.p / (2 * kPi));
  PulleyGeometry g;
  g.N = N;
  g.p = belt.p;
  g.a = belt.a;
  // N pitches fill the pitch circle's circumference. For GT2_2 with N = 20, R = 40 / 2π = 6.366,
  // the outside radius is 6.112 and the groove bottom sits at 5.312.
  g.R = N * belt.p / (2 * kPi);
  g.Ro = g.R - belt.a;
  g.ra = g.Ro;
  const BeltGrooveSpec& groove = belt.groove;
  g.rf = g.Ro - groove.depth;

  // The groove's bottom and the start of its upper flank, then the upper half.
  std::vector<Bezier> bottom, upper;
  Point flankStart, F;
  if (belt.profile == BeltProfile::Round) {
    // Each flank leans c away from the groove's axis, 4.5° at N = 20. The bottom arc runs
    // clockwise from 270° − c to 90° + c through 180°, its innermost point, and its end tangent
    // there is exactly F, so the flank continues it smoothly.
    const double c = kPi / (2 * N);
    const double rad = groove.radius;
    // The arc's centre sits one radius outside the groove bottom, which puts the innermost point
    // on rf.
    const Point U{g.Ro - groove.depth + rad, 0};
    appendCubicArc(bottom, rad, 1.5 * kPi - c, 0.5 * kPi + c);
    const Transform shift = Transform::translation(U.x, U.y);
    for (Bezier& b : bottom) b = transformed(b, shift);
    flankStart = U + Point{-std::sin(c), std::cos(c)} * rad;
    F = {std::cos(c), std::sin(c)};
  } else {
    // The angle is the included one, so each flank takes half: 20° for a 40° groove.
    const double half = degrees(groove.angle) / 2;
    bottom.push_back(straightSegment({g.rf, -groove.w / 2}, {g.rf, groove.w / 2}));
    flankStart = {g.rf, groove.w / 2};
    F = {std::cos(half), std::sin(half)};
  }
  const double kappa = appendFlankAndFillet(upper, flankStart, F, g.Ro, groove.fillet, N);
  // Mirroring alone would give a lower half that runs outwards; reversing it makes it run from the
  // outside circle in to the bottom, where the next part starts.
  const std::vector<Bezier> lower = reversedChain(transformedChain(upper, Transform::mirrorX()));

  std::vector<Bezier> pitch = lower;
  // appendFlankAndFillet pushes exactly two segments, flank then fillet. The reversed lower half
  // therefore starts with its fillet, and the kinds here and after the bottom mirror each other.
  std::vector<K> kinds = {K::Tip, K::Flank};
  pitch.insert(pitch.end(), bottom.begin(), bottom.end());
  kinds.insert(kinds.end(), bottom.size(), K::Root);
  pitch.insert(pitch.end(), upper.begin(), upper.end());
  kinds.insert(kinds.end(), {K::Flank, K::Tip});
  const std::size_t before = pitch.size();
  // The land ends where the next pitch's lower fillet begins. With few teeth it can exceed a
  // quarter turn and come back as two arcs, so its kinds are counted from the growth of `pitch`.
  appendCubicArc(pitch, g.Ro, kappa, 2 * kPi / N - kappa);
  kinds.insert(kinds.end(), pitch.size() - before, K::Tip);
  repeatPitch(g, pitch, kinds, N);
  return g;
}

PulleyGeometry flatPulley(double radius) {
  PulleyGeometry g;
  g.kind = "flat";
  g.N = 1;
  g.R = g.Ro = g.ra = g.rf = radius;
  // A full turn is cut into four quarter arcs, which is why four kinds are passed. The single copy
  // is turned by 0.
  repeatPitch(g, cubicArc(radius, 0, 2 * kPi), std::vector<K>(4, K::Tip), 1);
  return g;
}

// The outline is a closed loop that goes up the left side, over the tip, down the right side and
// back along the base. The base lies inside the band so that tooth and band overlap rather than
// merely touch.
std::vector<Bezier> beltTooth(const BeltSpec& belt) {
  const double a = belt.a, base = a - 0.35;
  const BeltToothSpec& t = belt.tooth;
  const double f = t.fillet;
  std::vector<Bezier> out;
  if (belt.profile == BeltProfile::Round) {
    // `top` is the height of the tip circle's centre, so the tooth peaks at a + h. For GT2_2 it is
    // 0.449, and the straight sides run only from 0.404 up to there.
    const double r = t.r, top = a + t.h - r;
    out.push_back(straightSegment({-r - f, base}, {-r - f, a}));
    out.push_back({{-r - f, a}, {-r - f + 0.55 * f, a}, {-r, a + f - 0.55 * f}, {-r, a + f}});
    out.push_back(straightSegment({-r, a + f}, {-r, top}));
    const std::size_t first = out.size();
    appendCubicArc(out, r, kPi, 0);
    // The half circle is built about the origin, so only the segments added since `first` are
    // lifted to the tip.
    for (std::size_t i = first; i < out.size(); ++i)
      out[i] = transformed(out[i], Transform::translation(0, top));
    out.push_back(straightSegment({r, top}, {r, a + f}));
    out.push_back({{r, a + f}, {r, a + f - 0.55 * f}, {r + f - 0.55 * f, a}, {r + f, a}});
    out.push_back(straightSegment({r + f, a}, {r + f, base}));
    out.push_back(straightSegment({r + f, base}, {-r - f, base}));
  } else if (belt.profile == BeltProfile::Trapezoid) {
    const double hw = t.w / 2;
    // Half the tip width: the base half width less what the flank leans in over the height. For T5
    // that is 1.325 − 1.2·tan 20° ≈ 0.888.
    const double c = hw - t.h * std::tan(degrees(t.angle) / 2);
    const Point foot{-hw, a}, tip{-c, a + t.h};
    const Point u = (tip - foot) * (1 / distance(tip, foot));
    // The foot fillet takes up `f` along both the flank and the band line, and its controls follow
    // those two directions to keep the joins smooth.
    const Point leftStart = foot + u * f;
    const Point rightEnd{hw - f * u.x, a + f * u.y};
    const Point ur{-u.x, u.y};  // the right flank's upward direction
    out.push_back(straightSegment({-hw - f, base}, {-hw - f, a}));
    out.push_back({{-hw - f, a}, {-hw - f + 0.55 * f, a}, leftStart - u * (0.55 * f), leftStart});
    out.push_back(straightSegment(leftStart, tip));
    out.push_back(straightSegment(tip, {c, a + t.h}));
    out.push_back(straightSegment({c, a + t.h}, rightEnd));
    out.push_back({rightEnd, rightEnd - ur * (0.55 * f), {hw + f - 0.55 * f, a}, {hw + f, a}});
    out.push_back(straightSegment({hw + f, a}, {hw + f, base}));
    out.push_back(straightSegment({hw + f, base}, {-hw - f, base}));
  }
  return out;
}

BeltDrive beltDrive(const BeltSpec& belt, int NA, int NB, double DA, double DB, double target) {
  BeltDrive drive;
  // A NaN would pass through the std::max of the flat branch; 0 is simply raised to the least
  // distance in either branch.
  if (!std::isfinite(target)) target = 0;
  if (belt.profile == BeltProfile::Flat) {
    auto radius = [](double D) { return std::isfinite(D) ? std::max(2.0, D) / 2 : 1.0; };
    const double rA = radius(DA), rB = radius(DB);
    drive.A = flatPulley(rA);
    drive.B = flatPulley(rB);
    // Keeps at least 2 mm between the two rims.
    drive.d = std::max(target, rA + rB + 2);
    // The path follows the band's middle line in 2 mm steps.
    const double mA = rA + belt.back / 2, mB = rB + belt.back / 2;
    // Passing π·radius as the tooth count makes one unit of the path 2 mm of arc on either wheel,
    // matching the pitch of 2 used on the straights.
    drive.path = chainPath(mA, mB, kPi * mA, kPi * mB, 2, drive.d);
    return drive;
  }
  drive.A = pulleyGeometry(NA, belt);
  drive.B = pulleyGeometry(NB, belt);
  // The snap uses the pulleys' own N, already raised to at least 3, so counts and radii agree. Odd
  // tooth counts are allowed, and the path is then built at the snapped distance instead of the
  // target.
  const SnappedDistance s =
      snapDistance(drive.A.R, drive.B.R, drive.A.N, drive.B.N, belt.p, target, false);
  drive.d = s.d;
  drive.count = s.count;
  drive.path = chainPath(drive.A.R, drive.B.R, drive.A.N, drive.B.N, belt.p, s.d);
  return drive;
}

}  // namespace cw
