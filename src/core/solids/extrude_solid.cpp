// Extrusion of wheel and rack outlines: nesting, tooth forms, slices, the double helical
// groove, shared vertex rings, walls, caps and feature lines.
#include "core/solids/extrude_solid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/solids/mesh_builder.h"

namespace cw {

// Turn of a toothed section at height z, in radians for a wheel; a rack takes the same number as
// its shift along x. Herringbone and Double mirror about z = 0, and Double stays at 0 within
// halfGap of the middle. With rate 0.02 and halfGap 1, z = −5 gives 0.02 · 4 = 0.08.
double SolidTwist::at(double z) const {
  switch (form) {
    case HelixForm::Spur:
      return 0;
    case HelixForm::Helical:
      return rate * z;
    case HelixForm::Herringbone:
      return rate * std::abs(z);
    case HelixForm::Double:
      return rate * std::max(0.0, std::abs(z) - halfGap);
  }
  // Reached just for a form value outside the enumerators, which then counts as untwisted.
  return 0;
}

// Zero, negative and NaN tolerances fail the comparison and take the default 0.01; a positive one
// is held at 0.0001 or more, which bounds the point counts. Passing a result through again leaves
// it unchanged.
double solidTolerance(double tol) {
  if (!(tol > 0)) return 0.01;
  return std::max(tol, 0.0001);
}

namespace {

constexpr int kMaxSlices = 400;
constexpr int kMinGroovePoints = 32;
constexpr int kMaxGroovePoints = 720;
using Ids = VertexIds;

// Points of a groove circle of radius rg at eps.
int groovePointCount(double rg, double eps) {
  // A chord spanning theta strays rg · (1 − cos(theta/2)) from the arc; solving that for eps gives
  // theta. For rg = 10 and eps = 0.01, theta is about 0.0894 and the circle gets 71 points. The −1
  // floor keeps acos defined when eps exceeds the diameter.
  const double theta = 2 * std::acos(std::max(-1.0, 1 - eps / rg));
  return static_cast<int>(std::clamp(std::ceil(2 * kPi / std::max(theta, 1e-12)),
                                     double(kMinGroovePoints), double(kMaxGroovePoints)));
}

// Even-odd count of the edges met by a ray from q towards +x. The one-sided y comparison counts a
// vertex shared by two edges once and skips horizontal edges, so the division has no zero divisor.
// A point exactly on the boundary may come out either way.
bool contains(const std::vector<Point>& poly, Point q) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// Touching counts as crossing: a zero cross product means an end point lies on the other segment's
// line. For collinear segments all four products are zero, and the overlap of the bounding boxes
// alone decides.
bool segmentsCross(Point a, Point b, Point c, Point d) {
  const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
  const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) &&
         ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0) &&
         std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
             std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
         std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
             std::min(std::max(a.y, b.y), std::max(c.y, d.y));
}

// One flattened loop with its place in the nesting, its groove plan and its mesh rings. Even depth
// bounds material from outside, odd depth is a hole. The parent is an index into polys_, so that
// vector must keep its order once nest has run.
struct Poly {
  std::vector<Point> pts;
  bool teeth = false;
  double absArea = 0;
  int depth = 0;
  int parent = -1;
  double lo = 0, hi = 0;  // radius range (wheels) or y range (racks)
  // Double helical groove.
  bool grooved = false;
  double grooveRadius = 0;
  // These runs index pts as planRackGroove leaves it, with the cut points inserted, and may wrap
  // past the end of the loop.
  std::size_t belowStart = 0, belowCount = 0;  // racks: the run under the groove line
  std::size_t aboveStart = 0, aboveCount = 0;
  // Rings by height, and where each run starts and ends in them.
  std::vector<Ids> rings;
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // first and last ring of a run
};

// Tests each edge of one loop against those of the other, closing edges included. A loop lying
// wholly inside the other gives false, so containment has to be settled separately.
bool boundariesCross(const Poly& a, const Poly& b) {
  for (std::size_t i = 0, j = a.pts.size() - 1; i < a.pts.size(); j = i++)
    for (std::size_t k = 0, l = b.pts.size() - 1; k < b.pts.size(); l = k++)
      if (segmentsCross(a.pts[j], a.pts[i], b.pts[l], b.pts[k])) return true;
  return false;
}

// Builds one solid from a source it holds by reference, so the source must outlive it. Loops are
// flattened, nested and turned into rings of vertex ids; walls, groove faces and caps then reuse
// those ids, which is what joins them into one surface. An instance serves for one build, since
// the mesh is moved out at the end.
class Extruder {
 public:
  Extruder(const SolidSource& src, double thickness, double tol)
      : src_(src), t_(thickness), eps_(solidTolerance(tol)) {}

  SolidMesh build() {
    if (!(t_ > 0) || !std::isfinite(t_)) return {};
    flattenAll();
    if (polys_.empty()) return {};
    // Needs the flattened teeth for their largest radius, and must precede nest, whose
    // turned-teeth test reads twist_ and thetaMax_.
    chooseForm();
    nest();
    // Grooves need the depths and parents from nest, and must be planned before the walls: a
    // rack's groove adds points to the loop, and a grooved loop gets two runs of rings where
    // others get one.
    for (Poly& p : polys_)
      if (p.teeth && form_ == HelixForm::Double) planGroove(p);
    for (Poly& p : polys_) buildWalls(p);
    buildCaps();
    builder_.mesh.form = form_;
    builder_.mesh.twist = twist_;
    builder_.mesh.gap = anyGroove_ ? f_ : 0;
    return std::move(builder_.mesh);
  }

 private:
  void flattenAll() {
    auto add = [&](const std::vector<std::vector<Bezier>>& loops, bool teeth) {
      for (const auto& loop : loops) {
        if (loop.empty()) continue;
        Poly p;
        // Flattened at the same eps_ that later sets the slice and groove steps, so the curves and
        // the twist are held to one tolerance.
        p.pts = flatLoop(loop, eps_, true);
        if (p.pts.empty()) continue;
        p.teeth = teeth;
        p.absArea = std::abs(signedArea(p.pts));
        if (!(p.absArea > 0)) continue;
        // A wheel's loop reaches nearest the axis on an edge, farthest at a corner.
        p.lo = std::numeric_limits<double>::infinity();
        // A rack's y values can be negative, so its upper bound starts at minus infinity; radii
        // cannot, so 0 serves for wheels.
        p.hi = src_.rack ? -p.lo : 0;
        for (std::size_t i = 0, j = p.pts.size() - 1; i < p.pts.size(); j = i++) {
          const Point q = p.pts[i];
          p.lo = std::min(p.lo, src_.rack ? q.y : nearestToAxis(p.pts[j], q));
          p.hi = std::max(p.hi, src_.rack ? q.y : norm(q));
        }
        polys_.push_back(std::move(p));
      }
    };
    // Teeth go in first because nest compares a loop with those kept before it: a straight loop
    // then meets the teeth and is the one to give way.
    add(src_.teeth, true);
    add(src_.plain, false);
  }

  // Depth from containment. A straight loop that crosses another boundary, or meets a
  // tooth anywhere along its turn, would leave the solid open, so it is left out.
  void nest() {
    std::vector<Poly> kept;
    for (Poly& p : polys_) {
      bool clash = false;
      for (const Poly& q : kept) {
        // Loops whose ranges are apart cannot meet. That holds for turned teeth too, since a turn
        // keeps radii and a rack's shift along x keeps y.
        if (!(p.lo <= q.hi && q.lo <= p.hi)) continue;
        if (boundariesCross(p, q) ||
            (p.teeth != q.teeth && crossesTurned(p.teeth ? p : q, p.teeth ? q : p))) {
          clash = true;
          break;
        }
      }
      if (!clash || p.teeth) kept.push_back(std::move(p));
    }
    polys_ = std::move(kept);
    for (std::size_t i = 0; i < polys_.size(); ++i) {
      Poly& p = polys_[i];
      double parentArea = std::numeric_limits<double>::infinity();
      for (std::size_t j = 0; j < polys_.size(); ++j) {
        // One point is enough to place a loop whose boundary crosses no other. The strict area
        // comparison stops two equal loops from containing each other. For areas 300, 200 and 50,
        // one inside the next, the smallest gets depth 2 and the 200 loop as parent.
        if (i == j || !(polys_[j].absArea > p.absArea) || !contains(polys_[j].pts, p.pts[0]))
          continue;
        ++p.depth;
        if (polys_[j].absArea < parentArea) {
          parentArea = polys_[j].absArea;
          p.parent = static_cast<int>(j);
        }
      }
      // Even depths run counter-clockwise and odd ones clockwise, so one band call in buildWalls
      // serves outlines and holes alike.
      const bool ccw = signedArea(p.pts) > 0;
      if (ccw != (p.depth % 2 == 0)) std::reverse(p.pts.begin(), p.pts.end());
    }
  }

  // The teeth at turns (or shifts) through their whole range against a straight loop.
  bool crossesTurned(const Poly& teeth, const Poly& plain) const {
    // The larger end turn is swept in both directions. With the teeth reaching radius 50 and eps
    // 0.01, the step is about 0.02; a range of 0.1 then takes 10 steps, which is 11 positions. The
    // count is clamped to 2 to 64.
    const double range = std::max(std::abs(twist_.at(-t_ / 2)), std::abs(twist_.at(t_ / 2)));
    if (!(range > 0)) return false;
    const double step = src_.rack ? eps_ : thetaMax_ / 2;
    const int steps = static_cast<int>(std::clamp(std::ceil(2 * range / step), 2.0, 64.0));
    Poly moved;
    for (int i = 0; i <= steps; ++i) {
      const double tw = -range + 2 * range * i / steps;
      const double c = std::cos(tw), s = std::sin(tw);
      moved.pts.clear();
      for (const Point& q : teeth.pts)
        moved.pts.push_back(src_.rack ? Point{q.x + tw, q.y}
                                      : Point{c * q.x - s * q.y, s * q.x + c * q.y});
      if (boundariesCross(moved, plain)) return true;
    }
    return false;
  }

  void chooseForm() {
    const SolidHelix& h = src_.helix;
    const double tanB = std::tan(h.angle);
    // A helix angle of practically zero, or one without a finite tangent, falls back to Spur, so
    // later steps need to check form_ alone.
    form_ = h.form == HelixForm::Spur || !std::isfinite(tanB) || std::abs(tanB) <= 1e-12
                ? HelixForm::Spur
                : h.form;
    const double s = h.hand == Hand::Left ? -1 : 1;
    // Twist per unit of height: tan β as a shift for a rack, tan β / radius as an angle for a
    // wheel. At 20° and radius 20 the wheel turns 0.0182 per unit; 5 up, that is 0.091 rad, or
    // 1.82 along the circle, the same as the rack's shift.
    const double k = form_ == HelixForm::Spur ? 0
                     : src_.rack              ? s * tanB
                                              : s * tanB / std::max(1e-9, src_.radius);
    if (form_ == HelixForm::Double) {
      const double gap = h.gap && std::isfinite(*h.gap) ? *h.gap : 0.25 * t_;
      // Keeps the gap between 2% and 80% of the thickness, so both toothed halves have height. For
      // thickness 20 the default is 5, a wish for 18 becomes 16 and one for 0 becomes 0.4.
      f_ = std::max(0.02 * t_, std::min(0.8 * t_, gap));
    }
    twist_ = {form_, k, f_ / 2};
    double rho = 0;
    for (const Poly& p : polys_)
      if (p.teeth)
        for (const Point& q : p.pts) rho = std::max(rho, norm(q));
    // The largest turn between two rings for which a chord at the outermost tooth point stays
    // within eps_ of its arc.
    thetaMax_ = 2 * std::acos(std::max(-1.0, 1 - eps_ / std::max(rho, 1e-9)));
  }

  // Heights from z0 to z1, both included. A rack's shift is linear in z, so one band is exact; a
  // wheel's is cut by turn, 0.18 at a thetaMax_ of 0.04 giving 5 bands and 6 heights. The end is
  // z1 itself, not a computed value, because callers rely on meeting 0 and ±f/2 exactly.
  std::vector<double> slices(double z0, double z1) const {
    int n = 1;
    if (!src_.rack && form_ != HelixForm::Spur && thetaMax_ > 0) {
      const double turn = std::abs(twist_.at(z1) - twist_.at(z0));
      n = static_cast<int>(std::clamp(std::ceil(turn / thetaMax_), 1.0, double(kMaxSlices)));
    }
    std::vector<double> zs;
    for (int i = 0; i <= n; ++i) zs.push_back(i == n ? z1 : z0 + (z1 - z0) * i / n);
    return zs;
  }

  // The distance from the axis to the segment a b.
  static double nearestToAxis(Point a, Point b) {
    const Point d = b - a;
    const double len2 = dot(d, d);
    // The axis projected on the edge and clamped to it; an edge of no length uses its first point.
    // From (3, 4) to (3, −4) s is 0.5 and the distance 3, though both ends are at 5.
    const double s = len2 > 0 ? std::clamp(-dot(a, d) / len2, 0.0, 1.0) : 0;
    return norm(a + d * s);
  }

  static int groovePoints(double rg, double eps) { return groovePointCount(rg, eps); }

  // Finds a groove radius strictly between the teeth and the nearest wall behind them. When there
  // is no room the loop stays ungrooved, and its teeth run straight through the gap.
  void planGroove(Poly& p) {
    if (src_.rack) {
      if (src_.groove.y) planRackGroove(p, *src_.groove.y);
      return;
    }
    const bool outer = p.depth % 2 == 0;
    const double rmin = p.lo, rmax = p.hi;
    // Unless given, the groove goes 15% of the tooth height past the roots: for radii 40 to 50,
    // 38.5 on external teeth and 51.5 on internal ones.
    double rg = src_.groove.r ? *src_.groove.r
                : outer       ? rmin - 0.15 * (rmax - rmin)
                              : rmax + 0.15 * (rmax - rmin);
    double w = outer ? 0 : std::numeric_limits<double>::infinity();
    // Works because build passes an element of polys_ itself; a copy would give a meaningless
    // index.
    const int self = static_cast<int>(&p - polys_.data());
    if (outer) {
      for (const Poly& q : polys_)
        if (q.parent == self) w = std::max(w, q.hi);
    } else if (p.parent >= 0) {
      w = polys_[p.parent].lo;
    }
    const double a = outer ? w : rmax, b = outer ? rmin : w;
    // A radius outside the free range moves to its middle: with a bore reaching 30 and roots at
    // 40, a wish for 45 becomes 35.
    if (!(a < rg && rg < b)) rg = (a + b) / 2;
    if (!(a < rg && rg < b) || !std::isfinite(rg) || !(rg > 0)) return;
    // The groove polygon's chords come in to rg·cos(π/n): they too must clear the loops
    // inside it.
    const double chordDepth = rg * std::cos(kPi / groovePoints(rg, eps_));
    if (!(chordDepth > a)) return;
    p.grooved = true;
    p.grooveRadius = rg;
    anyGroove_ = true;
  }

  // Cuts the loop where it crosses y = gy and finds the stretches below and above. The loop is
  // changed after both are found, so an early return leaves it ungrooved and intact.
  void planRackGroove(Poly& p, double gy) {
    std::vector<Point> pts;
    for (std::size_t i = 0; i < p.pts.size(); ++i) {
      const Point a = p.pts[i], b = p.pts[(i + 1) % p.pts.size()];
      pts.push_back(a);
      const double da = a.y - gy, db = b.y - gy;
      // Points within 1e-9 of the line count as on it, which avoids a second point right beside
      // them.
      if ((da > 1e-9 && db < -1e-9) || (da < -1e-9 && db > 1e-9))
        pts.push_back({a.x + (b.x - a.x) * da / (da - db), gy});
    }
    // Finds the one cyclic stretch that satisfies inRun. No start (the line misses the loop) or
    // several (it cuts through separate teeth) fails, as do fewer than 3 points, too few for a
    // face. Points on the line belong to both stretches, so floor and faces share their vertices.
    auto run = [&](auto inRun, std::size_t& start, std::size_t& count) {
      std::size_t starts = 0;
      for (std::size_t i = 0; i < pts.size(); ++i)
        if (inRun(pts[i]) && !inRun(pts[(i + pts.size() - 1) % pts.size()])) {
          ++starts;
          start = i;
        }
      if (starts != 1) return false;
      count = 0;
      while (count < pts.size() && inRun(pts[(start + count) % pts.size()])) ++count;
      return count >= 3;
    };
    std::size_t bs = 0, bc = 0, as = 0, ac = 0;
    if (!run([&](Point q) { return q.y <= gy + 1e-9; }, bs, bc)) return;
    if (!run([&](Point q) { return q.y >= gy - 1e-9; }, as, ac)) return;
    p.pts = std::move(pts);
    p.belowStart = bs;
    p.belowCount = bc;
    p.aboveStart = as;
    p.aboveCount = ac;
    p.grooved = true;
    anyGroove_ = true;
  }

  // Ids come back in the order of pts, so index i is the same profile point at each height; the
  // walls, corner lines and rack stretches depend on that.
  Ids ring(const std::vector<Point>& pts, double z, bool twisted) {
    Ids ids;
    ids.reserve(pts.size());
    const double tw = twisted ? twist_.at(z) : 0;
    const double c = std::cos(tw), s = std::sin(tw);
    for (const Point& q : pts) {
      if (!twisted || tw == 0)
        ids.push_back(builder_.vertex(q.x, q.y, z));
      else if (src_.rack)
        ids.push_back(builder_.vertex(q.x + tw, q.y, z));
      else
        ids.push_back(builder_.vertex(c * q.x - s * q.y, s * q.x + c * q.y, z));
    }
    return ids;
  }

  // Heights of the rings, one list per unbroken run of wall, from bottom to top.
  std::vector<std::vector<double>> runHeights(const Poly& p) const {
    const double h = t_ / 2;
    // Straight loops meet no face between the caps: rings inside would only cut their walls
    // into bands as high as the groove, which can be next to nothing.
    if (!p.teeth) return {{-h, h}};
    switch (form_) {
      case HelixForm::Spur:
      case HelixForm::Helical:
        return {slices(-h, h)};
      case HelixForm::Herringbone: {
        std::vector<double> zs = slices(-h, 0);
        const std::vector<double> upper = slices(0, h);
        // Both halves include z = 0, so the second one's first height is dropped; a repeated ring
        // would make a band of no height.
        zs.insert(zs.end(), upper.begin() + 1, upper.end());
        return {zs};
      }
      case HelixForm::Double: {
        std::vector<double> lower = slices(-h, -f_ / 2);
        const std::vector<double> upper = slices(f_ / 2, h);
        // Without a groove the halves become one run, and the band from −f/2 to f/2 joins them
        // untwisted.
        if (p.grooved) return {lower, upper};
        lower.insert(lower.end(), upper.begin(), upper.end());
        return {lower};
      }
    }
    return {{-h, h}};
  }

  void buildWalls(Poly& p) {
    for (const std::vector<double>& zs : runHeights(p)) {
      const std::size_t first = p.rings.size();
      for (const double z : zs) p.rings.push_back(ring(p.pts, z, p.teeth));
      const std::size_t last = p.rings.size() - 1;
      for (std::size_t k = first; k < last; ++k) builder_.band(p.rings[k], p.rings[k + 1]);
      p.runs.push_back({first, last});
      addRunEdges(p, first, last);
    }
    // The exact test for 0 finds the ring because slices ends the lower half on 0 itself.
    if (p.teeth && form_ == HelixForm::Herringbone && p.rings.size() > 2) {
      // The middle ring, where the two hands meet.
      for (std::size_t k = 0; k < p.rings.size(); ++k)
        if (builder_.mesh.positions[p.rings[k][0]][2] == 0) builder_.edge(p.rings[k], true);
    }
    if (p.grooved) buildGroove(p);
  }

  // Outlines the run's two end rings and draws a line through each profile corner, ring by ring,
  // so that it follows the twist.
  void addRunEdges(const Poly& p, std::size_t first, std::size_t last) {
    builder_.edge(p.rings[first], true);
    builder_.edge(p.rings[last], true);
    for (const std::size_t i : cornerIndices(p.pts)) {
      SolidEdge line;
      for (std::size_t k = first; k <= last; ++k) line.ids.push_back(p.rings[k][i]);
      builder_.mesh.edges.push_back(std::move(line));
    }
  }

  void buildGroove(const Poly& p) {
    // The two runs end and start at the groove's faces: −f/2 and f/2, untwisted there.
    const Ids& low = p.rings[p.runs[0].second];
    const Ids& high = p.rings[p.runs[1].first];
    if (src_.rack) {
      auto part = [](const Ids& ring, std::size_t start, std::size_t count) {
        Ids out;
        for (std::size_t k = 0; k < count; ++k) out.push_back(ring[(start + k) % ring.size()]);
        return out;
      };
      // Material under the groove line carries on through the gap, so that stretch is walled from
      // one half to the other. The stretch above ends at the gap: the lower half is closed facing
      // up, the upper half facing down.
      builder_.band(part(low, p.belowStart, p.belowCount), part(high, p.belowStart, p.belowCount));
      builder_.face({part(low, p.aboveStart, p.aboveCount)}, true);
      builder_.face({part(high, p.aboveStart, p.aboveCount)}, false);
      return;
    }
    const double rg = p.grooveRadius;
    const int count = groovePoints(rg, eps_);
    const bool outer = p.depth % 2 == 0;
    std::vector<Point> circle;
    for (int k = 0; k < count; ++k) {
      // The circle runs clockwise for internal teeth, the same sense nest gives to holes.
      const double a = (outer ? 1 : -1) * 2 * kPi * k / count;
      circle.push_back({rg * std::cos(a), rg * std::sin(a)});
    }
    const Ids cLow = ring(circle, -f_ / 2, false);
    const Ids cHigh = ring(circle, f_ / 2, false);
    builder_.band(cLow, cHigh);
    builder_.edge(cLow, true);
    builder_.edge(cHigh, true);
    // The enclosing loop goes first and its hole second: the tooth outline encloses the circle on
    // external teeth, and the circle encloses the teeth on internal ones.
    if (outer) {
      builder_.face({low, cLow}, true);
      builder_.face({high, cHigh}, false);
    } else {
      builder_.face({cLow, low}, true);
      builder_.face({cHigh, high}, false);
    }
  }

  // Each even loop gets a bottom and a top face with its direct children as holes. Odd loops are
  // skipped as empty space, and an island inside a hole gets caps of its own. Needs the first and
  // last rings from buildWalls.
  void buildCaps() {
    for (std::size_t i = 0; i < polys_.size(); ++i) {
      const Poly& p = polys_[i];
      if (p.depth % 2 != 0) continue;
      std::vector<Ids> bottom{p.rings.front()}, top{p.rings.back()};
      for (const Poly& q : polys_)
        if (q.parent == static_cast<int>(i) && q.depth == p.depth + 1) {
          bottom.push_back(q.rings.front());
          top.push_back(q.rings.back());
        }
      builder_.face(bottom, false);
      builder_.face(top, true);
    }
  }

  const SolidSource& src_;
  double t_;
  double eps_;
  std::vector<Poly> polys_;
  HelixForm form_ = HelixForm::Spur;
  SolidTwist twist_;
  double f_ = 0;
  double thetaMax_ = 0;
  bool anyGroove_ = false;
  MeshBuilder builder_;
};

}  // namespace

SolidMesh extrudeSolid(const SolidSource& source, double thickness, double tol) {
  return Extruder(source, thickness, tol).build();
}

// Walls are two triangles per point and band, the two caps one per point and two per hole;
// the loops are taken as one outline with the rest its holes, as wheels, rings and racks are.
double extrudeTriangleEstimate(const SolidSource& src, double thickness, double tol) {
  // Mirrors the rejection in build, so a thickness that yields no mesh counts as 0.
  if (!(thickness > 0) || !std::isfinite(thickness)) return 0;
  const double eps = solidTolerance(tol);
  double teethPoints = 0, plainPoints = 0, loops = 0, rho = 0;
  RadiusRange teethRange{std::numeric_limits<double>::infinity(), 0};
  for (const auto& loop : src.teeth) {
    const double n = loopPointEstimate(loop, eps);
    if (n < 3) continue;
    teethPoints += n;
    ++loops;
    const RadiusRange r = endPointRadii(loop);
    teethRange = {std::min(teethRange.lo, r.lo), std::max(teethRange.hi, r.hi)};
    // The largest radius is taken from the curves' end points, which spares flattening them.
    rho = std::max(rho, r.hi);
  }
  for (const auto& loop : src.plain) {
    const double n = loopPointEstimate(loop, eps);
    if (n < 3) continue;
    plainPoints += n;
    ++loops;
  }
  if (loops == 0) return 0;

  // The form and twist as Extruder::chooseForm takes them.
  const SolidHelix& h = src.helix;
  const double tanB = std::tan(h.angle);
  const HelixForm form =
      h.form == HelixForm::Spur || !std::isfinite(tanB) || std::abs(tanB) <= 1e-12 ? HelixForm::Spur
                                                                                   : h.form;
  // The hand is left out because slices takes the absolute value of the rate.
  const double rate = form == HelixForm::Spur ? 0
                      : src.rack              ? tanB
                                              : tanB / std::max(1e-9, src.radius);
  double f = 0;
  if (form == HelixForm::Double) {
    const double gap = h.gap && std::isfinite(*h.gap) ? *h.gap : 0.25 * thickness;
    f = std::max(0.02 * thickness, std::min(0.8 * thickness, gap));
  }
  const double thetaMax = 2 * std::acos(std::max(-1.0, 1 - eps / std::max(rho, 1e-9)));
  // Returns the number of bands over a height, where Extruder::slices returns the heights
  // themselves.
  auto slices = [&](double height) {
    if (src.rack || form == HelixForm::Spur || !(thetaMax > 0)) return 1.0;
    return std::clamp(std::ceil(std::abs(rate) * height / thetaMax), 1.0, double(kMaxSlices));
  };
  double bands = 1, extra = 0;
  switch (form) {
    case HelixForm::Spur:
      break;
    case HelixForm::Helical:
      bands = slices(thickness);
      break;
    case HelixForm::Herringbone:
      // Each half is rounded up by itself, as the ring at z = 0 splits the wall.
      bands = 2 * slices(thickness / 2);
      break;
    case HelixForm::Double: {
      bands = 2 * slices((thickness - f) / 2);
      if (src.rack || teethPoints == 0) {
        extra = 2 * teethPoints;  // the middle band, or the groove's floor and faces
      } else {
        // The groove circle's band and the two faces between it and the teeth.
        const double rg =
            src.groove.r ? *src.groove.r : teethRange.lo - 0.15 * (teethRange.hi - teethRange.lo);
        const double c = rg > 0 ? groovePointCount(rg, eps) : 0;
        // The band takes two triangles per circle point. A face with one hole takes as many
        // triangles as it has points, and there are two such faces: 200 tooth points and 71 on the
        // circle give 142 + 542 = 684.
        extra = 2 * c + 2 * (teethPoints + c);
      }
      break;
    }
  }
  // Straight loops have a single band whatever the form. With 400 tooth points in 5 bands and 60
  // plain points, the walls come to 4000 + 120 = 4120.
  const double walls = 2 * teethPoints * bands + 2 * plainPoints + extra;
  const double caps = 2 * faceTriangleCount(teethPoints + plainPoints, loops - 1);
  return walls + caps;
}

}  // namespace cw
