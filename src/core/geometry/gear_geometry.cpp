// Gear outline in five phases: radii and tooth thickness, the involute start, the flank's
// limits, the flank fit, and one tooth pitch turned N times.
//
// Inputs the plain construction cannot turn into a valid outline are made sound here, so
// that every outline is one closed, simple, counter-clockwise loop a CAD tool can cut:
//  * The backlash thinning of each flank is limited to half the nominal tooth
//    half-thickness, so psi stays positive however large the backlash is for the module.
//  * A root radius at or below zero (4 teeth with shift below −0.75) is raised to
//    0.05·m: the rack is taken as shortened to that depth and its tip corner moves with it.
//  * Where the fillets of one space pass each other (a pointed generating rack, above
//    atan(π/5) pressure angle, or large shift), each flank is cut where it reaches the
//    space's centre line, and the space ends in a point there without a root arc.
//  * Where the trochoid crosses the tooth's own centre line (a tooth cut through by the
//    rack's corner, e.g. 6 teeth at 10° with shift −1), everything above the crossing was
//    swept away by the rack (what lies beyond is an island cut loose from the wheel): each
//    flank ends there and the tooth ends in a point without a tip arc. The record keeps ra
//    and rStar of the construction (the flank is undercut up to the tip circle).
#include "core/geometry/gear_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"
#include "core/geometry/bisect.h"
#include "core/geometry/fit_curve.h"
#include "core/geometry/involute.h"

namespace cw {
namespace {

Point rotate(Point p, double c, double s) { return {c * p.x - s * p.y, s * p.x + c * p.y}; }

struct Tooth {
  double r, rb, rf, c, psi0;  // psi0 = psi + inv(alpha)

  // Involute polar angle at radius R ≥ rb (radius below rb: the base point's angle).
  double theta(double R) const {
    const double q = R / rb;
    const double u = q > 1 ? std::sqrt(q * q - 1) : 0;
    return psi0 - (u - std::atan(u));
  }
  // The same by the involute's roll parameter u.
  double thetaU(double u) const { return psi0 - (u - std::atan(u)); }
  double tau(double R) const {
    const double w = std::sqrt(std::max(0.0, R * R - rf * rf));
    return tauV(w);
  }
  // rf > 0 always, so the angle of (rf, −v) is −atan(v/rf).
  double tauV(double v) const { return (c + v) / r - std::atan(v / rf); }
  Point involutePoint(double u) const {
    const double a = psi0 - u;
    return rotate({rb, rb * u}, std::cos(a), std::sin(a));
  }
  Point trochoidPoint(double v) const {
    const double a = (c + v) / r;
    return rotate({rf, -v}, std::cos(a), std::sin(a));
  }
};

// Phase 1: radii, thickness and the tip after the top-land rule.
struct Radii {
  double r, rb, rf, ra, psi, dPsi;
  double foot;  // where the flank can begin: above both the base and the root circle
  Tooth tooth;
};

Radii radii(const GearParams& p, int N) {
  const double m = p.m, alpha = p.alpha, x = p.x;
  Radii d{};
  d.r = m * N / 2;
  d.rb = d.r * std::cos(alpha);
  d.rf = std::max(d.r + m * (x - 1.25), 0.05 * m);
  const double tanA = std::tan(alpha);
  const double psiNominal = (kPi / 2 + 2 * x * tanA) / N;
  d.dPsi = std::min(p.backlash * m / (2 * d.r), 0.5 * std::max(0.0, psiNominal));
  d.psi = psiNominal - d.dPsi;
  d.tooth = {d.r, d.rb, d.rf, d.r * d.psi + (d.r - d.rf) * tanA, d.psi + involute(alpha)};

  // Top land: keep half a land of at least 0.05·m.
  d.ra = d.r + m * (1 + x - p.tipReduction);
  const double land = 0.05 * m;
  if (d.tooth.theta(d.ra) * d.ra < land) {
    double lo = d.rb, hi = d.ra;
    bisect(lo, hi, 60, [&](double R) { return d.tooth.theta(R) * R > land; });
    d.ra = lo;
  }
  d.foot = std::max(d.rb, d.rf) + 1e-9;
  // Only a large tip reduction could bring the tip below the flank's foot.
  d.ra = std::max(d.ra, d.foot + 1e-6 * m);
  return d;
}

// Phase 2: where the involute starts. Below it the trochoid the rack's corner cuts lies
// outside the involute (an undercut gear's trochoid crosses it instead, and the involute
// starts at the crossing).
struct InvoluteStart {
  double rStar;
  bool undercut;
};

InvoluteStart involuteStart(const Radii& d) {
  const Tooth& t = d.tooth;
  const double R0 = d.foot, ra = d.ra;
  const auto gap = [&](double R) { return t.tau(R) - t.theta(R); };
  constexpr int kSamples = 600;
  double gapMin = 0, rMin = R0;
  for (int k = 0; k <= kSamples; ++k) {
    const double R = R0 + (ra - R0) * k / kSamples;
    const double g = gap(R);
    if (k == 0 || g < gapMin) {
      gapMin = g;
      rMin = R;
    }
  }
  InvoluteStart s{ra, gapMin < -1e-9};
  if (s.undercut) {
    if (!(gap(ra) < 0)) {
      double lo = rMin, hi = ra;
      bisect(lo, hi, 80, [&](double R) { return gap(R) < 0; });
      s.rStar = hi;
    }
    return s;
  }
  // No crossing: the start is where the two come closest (golden-section search within a
  // sample step either side of the best sample).
  const double delta = (ra - R0) / kSamples;
  double a = std::max(R0, rMin - delta), b = std::min(ra, rMin + delta);
  for (int i = 0; i < 60; ++i) {
    const double c1 = a + 0.382 * (b - a), c2 = a + 0.618 * (b - a);
    if (gap(c1) > gap(c2)) {
      a = c1;
    } else {
      b = c2;
    }
  }
  s.rStar = 0.5 * (a + b);
  return s;
}

// Phase 3: the flank as parameter ranges, trochoid v ∈ [vA, vB] then involute u ∈ [uA, uB],
// cut where it leaves the wedge between the tooth's and the space's centre lines.
enum class Foot {
  None,      // no trochoid: the flank starts with the involute
  Trochoid,  // the fitted trochoid from vA to vB
  RootArc,   // the root circle from sliverFrom to sliverTo (see below)
};

struct FlankLimits {
  double vA = 0, vB = 0, uA = 0, uB = 0;
  Foot foot = Foot::None;
  bool hasInvolute = false;
  double sliverFrom = 0, sliverTo = 0;
  bool footOnAxis = false;  // the flank starts on the space's centre line
  bool tipOnAxis = false;   // the flank ends on the tooth's centre line
  bool empty = false;       // the teeth overlap over their whole height
};

FlankLimits flankLimits(const Radii& d, const InvoluteStart& start, double m, double halfPitch) {
  const Tooth& t = d.tooth;
  const double rStar = start.rStar;
  FlankLimits f;
  f.vB = std::sqrt(std::max(0.0, rStar * rStar - d.rf * d.rf));
  f.uA = std::sqrt(std::max(0.0, (rStar / d.rb) * (rStar / d.rb) - 1));
  f.uB = std::sqrt(std::max(0.0, (d.ra / d.rb) * (d.ra / d.rb) - 1));
  bool hasTrochoid = f.vB > 1e-6 * m;
  f.hasInvolute = f.uA < f.uB;
  // The trochoid's angle falls until vTurn (none when rf ≥ r), then rises; the involute's
  // falls throughout.
  const double vTurn = std::sqrt(std::max(0.0, d.rf * (d.r - d.rf)));
  // The corner's trochoid misses the involute altogether when the closest approach is the
  // root circle itself: the involute meets the root circle in a corner, and what the
  // trochoid piece stands for is the stretch of root circle up to that corner. It is drawn
  // as that arc (a fitted sliver of trochoid, its end moved onto the involute, would curl).
  const bool sliver =
      hasTrochoid && f.hasInvolute && !start.undercut && d.rf >= d.rb && rStar - d.foot < 1e-6 * m;
  if (sliver) {
    f.sliverTo = t.thetaU(f.uA);
    f.sliverFrom = t.tauV(0);
    if (f.sliverTo >= halfPitch) {
      hasTrochoid = false;  // left to the involute branch below
    } else {
      if (f.sliverFrom >= halfPitch) {
        f.sliverFrom = halfPitch;
        f.footOnAxis = true;
      }
      hasTrochoid = f.sliverFrom - f.sliverTo > 1e-12;
    }
  }
  const bool fitTrochoid = !sliver && hasTrochoid;
  // Tooth cut through by the rack's corner.
  if (fitTrochoid && t.tauV(std::min(vTurn, f.vB)) < 0) {
    double lo = 0, hi = std::min(vTurn, f.vB);
    bisect(lo, hi, 100, [&](double v) { return t.tauV(v) > 0; });
    f.vB = lo;
    f.hasInvolute = false;
    f.tipOnAxis = true;
  }
  // Fillets (or involutes) of one space passing each other.
  if (f.hasInvolute && t.thetaU(f.uA) > halfPitch) {
    if (t.thetaU(f.uB) >= halfPitch) {
      f.empty = true;
    } else {
      double lo = f.uA, hi = f.uB;
      bisect(lo, hi, 100, [&](double u) { return t.thetaU(u) > halfPitch; });
      f.uA = hi;
      hasTrochoid = false;
      f.footOnAxis = true;
    }
  } else if (fitTrochoid) {
    if (!f.hasInvolute && t.tauV(f.vB) > halfPitch) {
      f.empty = true;
    } else if (t.tauV(f.vA) > halfPitch) {
      const double vLow = std::min(vTurn, f.vB);
      if (t.tauV(vLow) < halfPitch) {
        double lo = f.vA, hi = vLow;
        bisect(lo, hi, 100, [&](double v) { return t.tauV(v) > halfPitch; });
        f.vA = hi;
        f.footOnAxis = true;
      } else {
        hasTrochoid = false;  // beyond the centre line all the way to the involute
      }
    }
  }
  if (hasTrochoid && !sliver && f.vB - f.vA <= 1e-6 * m && f.hasInvolute) hasTrochoid = false;
  if (!hasTrochoid && !f.hasInvolute) f.empty = true;
  f.foot = !hasTrochoid ? Foot::None : sliver ? Foot::RootArc : Foot::Trochoid;
  return f;
}

// Phase 4: the flank fitted root to tip, inside the wedge of its half tooth pitch.
struct FittedFlank {
  std::vector<Bezier> segments;
  FlankStats stats;
  double maxErr = 0;
};

FittedFlank fitFlank(const Radii& d, const FlankLimits& f, double tol, double halfPitch) {
  const Tooth& t = d.tooth;
  FittedFlank out;
  std::vector<Bezier>& flank = out.segments;
  if (f.foot == Foot::RootArc) {
    appendCubicArc(flank, d.rf, f.sliverFrom, f.sliverTo);
    out.stats.trochoid = static_cast<int>(flank.size());
  } else if (f.foot == Foot::Trochoid) {
    FitResult fr = fitCurve([&](double v) { return t.trochoidPoint(v); }, f.vA, f.vB, tol);
    out.stats.trochoid = static_cast<int>(fr.segments.size());
    out.maxErr = fr.maxErr;
    flank = std::move(fr.segments);
  }
  if (f.hasInvolute) {
    FitResult fr = fitCurve([&](double u) { return t.involutePoint(u); }, f.uA, f.uB, tol);
    out.stats.involute = static_cast<int>(fr.segments.size());
    out.maxErr = std::max(out.maxErr, fr.maxErr);
    if (!flank.empty()) flank.back().p3 = fr.segments.front().p0;
    flank.insert(flank.end(), fr.segments.begin(), fr.segments.end());
  }
  if (f.footOnAxis) {  // exactly on the space's centre line, so neighbours meet there
    const double rho = norm(flank.front().p0);
    flank.front().p0 = {rho * std::cos(halfPitch), rho * std::sin(halfPitch)};
  }
  if (f.tipOnAxis) flank.back().p3.y = 0;
  // The exact flank lies in the wedge between the tooth's centre line and the space's.
  // Where it meets either line at a shallow angle, a fitted Bézier could still cross it
  // by up to the tolerance, and the flank would cut its mirror image; with every point
  // kept inside the wedge, the convex hull keeps each Bézier inside it too.
  const Point n{-std::sin(halfPitch), std::cos(halfPitch)};
  const auto keepInWedge = [&](Point& q) {
    const double beyond = dot(n, q);
    if (beyond > 0) q = q - n * beyond;
    if (q.y < 0) q.y = 0;
  };
  for (Bezier& b : flank) {
    keepInWedge(b.p0);
    keepInWedge(b.p1);
    keepInWedge(b.p2);
    keepInWedge(b.p3);
  }
  return out;
}

// Phase 5: one tooth pitch, counter-clockwise, turned N times into the closed outline.
void assemble(GearGeometry& g, const FittedFlank* flank, int N) {
  std::vector<Bezier> pitch;
  std::vector<SegmentKind> kinds;
  const double halfPitch = kPi / N, pitchAngle = 2 * kPi / N;
  if (!flank) {
    // The teeth overlap over their whole height: the wheel is its tip circle.
    appendCubicArc(pitch, g.ra, -halfPitch, halfPitch);
    kinds.assign(pitch.size(), SegmentKind::Tip);
  } else {
    const std::vector<Bezier>& segs = flank->segments;
    const int nf = static_cast<int>(segs.size());
    const int nTrochoid = flank->stats.trochoid;
    const double phi0 = std::atan2(segs.front().p0.y, segs.front().p0.x);
    const double phi1 = std::atan2(segs.back().p3.y, segs.back().p3.x);
    pitch.reserve(2 * nf + 4);
    for (int i = 0; i < nf; ++i) {
      const Bezier& b = segs[i];
      pitch.push_back({{b.p0.x, -b.p0.y}, {b.p1.x, -b.p1.y}, {b.p2.x, -b.p2.y}, {b.p3.x, -b.p3.y}});
      kinds.push_back(i < nTrochoid ? SegmentKind::Trochoid : SegmentKind::Involute);
    }
    if (2 * phi1 > 1e-9) {
      appendCubicArc(pitch, g.ra, -phi1, phi1);
      kinds.resize(pitch.size(), SegmentKind::Tip);
    }
    for (int i = nf - 1; i >= 0; --i) {
      pitch.push_back(reversed(segs[i]));
      kinds.push_back(i < nTrochoid ? SegmentKind::Trochoid : SegmentKind::Involute);
    }
    if (pitchAngle - 2 * phi0 > 1e-9) {
      appendCubicArc(pitch, g.rf, phi0, pitchAngle - phi0);
      kinds.resize(pitch.size(), SegmentKind::Root);
    }
  }

  // Each start point is the previous end point itself, so the chain closes exactly.
  const size_t per = pitch.size();
  g.outline.reserve(per * N);
  g.types.reserve(per * N);
  Point previous = pitch.front().p0;
  for (int k = 0; k < N; ++k) {
    const double a = pitchAngle * k;
    const double ca = std::cos(a), sa = std::sin(a);
    for (const Bezier& b : pitch) {
      g.outline.push_back(
          {previous, rotate(b.p1, ca, sa), rotate(b.p2, ca, sa), rotate(b.p3, ca, sa)});
      previous = g.outline.back().p3;
    }
    g.types.insert(g.types.end(), kinds.begin(), kinds.end());
  }
  g.outline.back().p3 = g.outline.front().p0;
  g.loops = {{0, g.outline.size()}};
  g.stats.segmentsPerTooth = static_cast<int>(per);
  g.stats.totalSegments = static_cast<int>(per) * N;
}

}  // namespace

GearGeometry gearGeometry(const GearParams& p) {
  GearGeometry g;
  const int N = std::max(1, p.N);
  const double tol = p.tol > 0 ? p.tol : 0.001 * p.m;
  g.N = N;
  g.m = p.m;
  g.alpha = p.alpha;
  g.x = p.x;
  // Outside any range the model allows: no outline rather than one of NaNs.
  if (!(p.m > 0) || !std::isfinite(p.m) || !(p.alpha > 0 && p.alpha < 1.5) || !std::isfinite(p.x) ||
      !std::isfinite(p.backlash) || !std::isfinite(p.tipReduction) || !std::isfinite(tol)) {
    return g;
  }

  const Radii d = radii(p, N);
  const InvoluteStart start = involuteStart(d);
  const double halfPitch = kPi / N;
  const FlankLimits limits = flankLimits(d, start, p.m, halfPitch);
  g.r = d.r;
  g.rb = d.rb;
  g.rf = d.rf;
  g.ra = d.ra;
  g.psi = d.psi;
  g.dPsi = d.dPsi;
  g.rStar = start.rStar;
  g.undercut = start.undercut;

  FittedFlank flank;
  if (!limits.empty) flank = fitFlank(d, limits, tol, halfPitch);
  assemble(g, limits.empty ? nullptr : &flank, N);
  g.stats.fitted = true;
  g.stats.flank = flank.stats;
  g.stats.maxFitError = flank.maxErr;
  return g;
}

}  // namespace cw
