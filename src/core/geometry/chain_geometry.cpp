// The chain table, the sprocket tooth form, link plates and the chain's build facts.
#include "core/geometry/chain_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"

namespace cw {

namespace {

// An arc of `radius` about `centre` from angle a0 to a1 (clockwise when a1 < a0).
void appendArcAbout(std::vector<Bezier>& out, Point centre, double radius, double a0, double a1) {
  // Only the segments added from here on are moved to `centre`; what `out` already held stays put.
  const std::size_t first = out.size();
  appendCubicArc(out, radius, a0, a1);
  const Transform shift = Transform::translation(centre.x, centre.y);
  for (std::size_t i = first; i < out.size(); ++i) out[i] = transformed(out[i], shift);
}

double polarAngle(Point q) { return std::atan2(q.y, q.x); }

}  // namespace

const std::vector<ChainSpec>& chainTable() {
  static const std::vector<ChainSpec> table = {
      {"04C", "04C / ANSI 25", 6.35, 3.3, 6, 5.2, 2.31, 3.1, 0.76},
      {"05B", "05B", 8, 5, 7.1, 7.1, 2.31, 3, 0.8},
      {"06B", "06B", 9.525, 6.35, 8.2, 8.2, 3.28, 5.72, 1.3},
      {"06C", "06C / ANSI 35", 9.525, 5.08, 9, 7.8, 3.58, 4.68, 1.27},
      {"08A", "08A / ANSI 40", 12.7, 7.92, 12.07, 10.4, 3.96, 7.85, 1.52},
      {"08B", "08B", 12.7, 8.51, 11.8, 10.3, 4.45, 7.75, 1.6},
      {"10A", "10A / ANSI 50", 15.875, 10.16, 15.09, 13, 5.08, 9.4, 2.03},
      {"12A", "12A / ANSI 60", 19.05, 11.91, 18.08, 15.6, 5.94, 12.57, 2.42},
      {"16A", "16A / ANSI 80", 25.4, 15.88, 24.13, 20.8, 7.92, 15.75, 3.25},
  };
  return table;
}

const ChainSpec& chainForKey(std::string_view key) {
  const auto& table = chainTable();
  for (const ChainSpec& c : table)
    if (c.key == key) return c;
  // Index 4 is 08A, so rows added above it would change the fallback.
  return table[4];
}

SprocketGeometry sprocketGeometry(int N, double p, double d1) {
  SprocketGeometry g;
  N = std::max(3, N);
  g.N = N;
  g.p = p;
  g.d1 = d1;
  const double half = kPi / N;
  // Neighbouring rollers are a chord p apart, not an arc. For p = 12.7 and N = 20, R = 6.35 / sin
  // 9° ≈ 40.59.
  g.R = p / (2 * std::sin(half));
  const double ri = 0.505 * d1 + 0.069 * std::cbrt(d1);
  const double seating = degrees(140 - 90.0 / N);
  const double re = 0.008 * d1 * (N * N + 180.0);
  const double daMin = 2 * g.R + p * (1 - 1.6 / N) - d1;
  const double daMax = 2 * g.R + 1.25 * p - d1;
  // The mean of the smallest and largest tip diameters, halved again to give a radius, hence the
  // 4.
  const double tipTarget = (daMin + daMax) / 4;

  const Point roller{g.R, 0};
  // f points from the roller's centre to the upper end of its seat. The flank's centre C lies
  // further along the same ray, so seat and flank share a normal at G and meet without a kink.
  // Seen from C, G lies at f − π, where the flank starts.
  const double f = kPi - seating / 2;
  const Point dir{std::cos(f), std::sin(f)};
  const Point G = roller + dir * ri;
  const Point C = G + dir * re;
  const double start = f - kPi;
  auto flankPoint = [&](double phi) { return C + Point{std::cos(phi), std::sin(phi)} * re; };
  // Where the flank meets the tip circle or the tooth's centre line, whichever comes first.
  auto beyondEnd = [&](double phi) {
    // Negative while the point is inside the tip circle and short of the tooth's centre line,
    // positive once it passes either. Multiplying the angle by R turns it into a length comparable
    // with the radial term.
    const Point q = flankPoint(phi);
    return std::max(norm(q) - tipTarget, (polarAngle(q) - half) * g.R);
  };
  // The search assumes the end lies within a quarter turn of the flank. Sixty halvings shrink that
  // bracket to the limit of double precision.
  double lo = start, hi = start + kPi / 2;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    if (beyondEnd(mid) < 0)
      lo = mid;
    else
      hi = mid;
  }
  const Point end = flankPoint(hi);
  const double endAngle = polarAngle(end);
  // If the centre line came first, the tooth is pointed and its real tip radius is below the
  // target, so it is measured from the end found.
  g.ra = norm(end);
  g.rf = g.R - ri;
  g.rFlank = norm(G);

  std::vector<Bezier> upperFlank;
  appendArcAbout(upperFlank, C, re, start, hi);
  const std::vector<Bezier> lowerFlank =
      reversedChain(transformedChain(upperFlank, Transform::mirrorX()));
  std::vector<Bezier> seat;
  // Runs clockwise through 180°, the innermost point, from the lower flank's end to G.
  appendArcAbout(seat, roller, ri, kPi + seating / 2, kPi - seating / 2);

  std::vector<Bezier> pitch;
  std::vector<SegmentKind> kinds;
  auto add = [&](const std::vector<Bezier>& part, SegmentKind kind) {
    pitch.insert(pitch.end(), part.begin(), part.end());
    kinds.insert(kinds.end(), part.size(), kind);
  };
  // The parts must be added in this order, as each begins where the one before ends.
  add(lowerFlank, SegmentKind::Flank);
  add(seat, SegmentKind::Root);
  add(upperFlank, SegmentKind::Flank);
  // A pointed tooth already meets its neighbour's flank on the centre line, so a tip arc would
  // have no length.
  if (endAngle <= half - 1e-6) add(cubicArc(g.ra, endAngle, 2 * half - endAngle), SegmentKind::Tip);

  g.outline.reserve(pitch.size() * N);
  g.types.reserve(pitch.size() * N);
  for (int k = 0; k < N; ++k) {
    const Transform turn = Transform::rotation(2 * half * k);
    for (const Bezier& b : pitch) g.outline.push_back(transformed(b, turn));
    g.types.insert(g.types.end(), kinds.begin(), kinds.end());
  }
  g.loops = {{0, g.outline.size()}};
  g.stats.segmentsPerTooth = static_cast<int>(pitch.size());
  g.stats.totalSegments = static_cast<int>(g.outline.size());
  return g;
}

std::vector<Bezier> linkPlate(double p, double depth, double waist) {
  const double h = depth / 2;
  // Lambda is the direction from a pin to a waist centre. Making the waist radius the distance
  // between them less h lets the circles touch on that line, so the arcs join smoothly. With p =
  // 12.7, depth 12.07 and the outer waist, lambda is 60° and the radius 12.7 − 6.035 = 6.665. The
  // depth must stay below twice the centre distance.
  const double lambda = std::atan2(p * waist, p / 2);
  const double waistRadius = std::hypot(p / 2, p * waist) - h;
  std::vector<Bezier> loop;
  // The loop runs counter-clockwise; the waists are drawn clockwise, which makes them curve
  // inwards.
  appendArcAbout(loop, {0, 0}, h, lambda, 2 * kPi - lambda);
  appendArcAbout(loop, {p / 2, -p * waist}, waistRadius, kPi - lambda, lambda);
  appendArcAbout(loop, {p, 0}, h, lambda - kPi, kPi - lambda);
  appendArcAbout(loop, {p / 2, p * waist}, waistRadius, -lambda, lambda - kPi);
  return loop;
}

double toothWidth(const ChainSpec& chain) { return (chain.p <= 12.7 ? 0.93 : 0.95) * chain.b1; }

double hubRadiusLimit(const ChainSpec& chain, int N) {
  const double cot = 1 / std::tan(kPi / std::max(3, N));
  // Half of p·cot is the distance from the wheel's centre to a link's centre line. Half the deeper
  // plate and 0.5 mm of clearance come off it: 08A with 20 teeth gives about 33.56. On small
  // wheels nothing is left and the limit is 0.
  return std::max(0.0, chain.p * cot - 1 - std::max(chain.hOuter, chain.hInner)) / 2;
}

// Two inner and two outer plates lie beside the gap, so 08A gives 7.85 + 4·1.52 = 13.93.
double widthOverPlates(const ChainSpec& chain) { return chain.b1 + 4 * chain.t; }

}  // namespace cw
