// Gear outline: radii, tooth thickness, involute start search, flank fit and one tooth
// pitch turned N times.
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

// Bisection of a monotone crossing: `inside(lo)` true, `inside(hi)` false; returns the
// pair after `steps` halvings.
template <class F>
void bisect(double& lo, double& hi, int steps, F inside) {
  for (int i = 0; i < steps; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (inside(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
}

}  // namespace

GearGeometry gearGeometry(const GearParams& p) {
  GearGeometry g;
  const int N = std::max(1, p.N);
  const double m = p.m;
  const double alpha = p.alpha;
  const double x = p.x;
  const double tol = p.tol > 0 ? p.tol : 0.001 * m;
  g.N = N;
  g.m = m;
  g.alpha = alpha;
  g.x = x;
  // Outside any range the model allows: no outline rather than one of NaNs.
  if (!(m > 0) || !std::isfinite(m) || !(alpha > 0 && alpha < 1.5) || !std::isfinite(x) ||
      !std::isfinite(p.backlash) || !std::isfinite(p.tipReduction) || !std::isfinite(tol)) {
    return g;
  }

  // Radii and thickness.
  const double r = m * N / 2;
  const double rb = r * std::cos(alpha);
  const double rf = std::max(r + m * (x - 1.25), 0.05 * m);
  double ra = r + m * (1 + x - p.tipReduction);
  const double tanA = std::tan(alpha);
  const double psiNominal = (kPi / 2 + 2 * x * tanA) / N;
  const double dPsi = std::min(p.backlash * m / (2 * r), 0.5 * std::max(0.0, psiNominal));
  const double psi = psiNominal - dPsi;
  g.r = r;
  g.rb = rb;
  g.rf = rf;
  g.psi = psi;
  g.dPsi = dPsi;

  Tooth t{r, rb, rf, r * psi + (r - rf) * tanA, psi + involute(alpha)};
  const double halfPitch = kPi / N;

  // Top land: keep half a land of at least 0.05·m.
  const double land = 0.05 * m;
  if (t.theta(ra) * ra < land) {
    double lo = rb, hi = ra;
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (t.theta(mid) * mid > land) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    ra = lo;
  }
  const double R0 = std::max(rb, rf) + 1e-9;
  // Only a large tip reduction could bring the tip below the flank's foot.
  ra = std::max(ra, R0 + 1e-6 * m);

  // Involute start radius.
  const auto D = [&](double R) { return t.tau(R) - t.theta(R); };
  double dMin = 0, rMin = R0;
  for (int k = 0; k <= 600; ++k) {
    const double R = R0 + (ra - R0) * k / 600;
    const double d = D(R);
    if (k == 0 || d < dMin) {
      dMin = d;
      rMin = R;
    }
  }
  g.undercut = dMin < -1e-9;
  double rStar;
  if (g.undercut) {
    if (D(ra) < 0) {
      rStar = ra;
    } else {
      double lo = rMin, hi = ra;
      bisect(lo, hi, 80, [&](double R) { return D(R) < 0; });
      rStar = hi;
    }
  } else {
    const double delta = (ra - R0) / 600;
    double a = std::max(R0, rMin - delta), b = std::min(ra, rMin + delta);
    for (int i = 0; i < 60; ++i) {
      const double c1 = a + 0.382 * (b - a), c2 = a + 0.618 * (b - a);
      if (D(c1) > D(c2)) {
        a = c1;
      } else {
        b = c2;
      }
    }
    rStar = 0.5 * (a + b);
  }

  // The flank as parameter ranges: trochoid v ∈ [vA, vB], then involute u ∈ [uA, uB].
  double vA = 0;
  double vB = std::sqrt(std::max(0.0, rStar * rStar - rf * rf));
  double uA = std::sqrt(std::max(0.0, (rStar / rb) * (rStar / rb) - 1));
  double uB = std::sqrt(std::max(0.0, (ra / rb) * (ra / rb) - 1));
  bool hasTrochoid = vB > 1e-6 * m;
  bool hasInvolute = uA < uB;
  bool tipOnAxis = false, footOnAxis = false, emptyFlank = false;
  // The trochoid's angle falls until vTurn (none when rf ≥ r), then rises; the involute's
  // falls throughout.
  const double vTurn = std::sqrt(std::max(0.0, rf * (r - rf)));
  const auto angleU = [&](double u) { return t.psi0 - (u - std::atan(u)); };
  // The corner's trochoid misses the involute altogether when the closest approach is the
  // root circle itself: the involute meets the root circle in a corner, and what the
  // trochoid piece stands for is the stretch of root circle up to that corner. It is drawn
  // as that arc (a fitted sliver of trochoid, its end moved onto the involute, would curl).
  const bool sliver =
      hasTrochoid && hasInvolute && !g.undercut && rf >= rb && rStar - R0 < 1e-6 * m;
  double sliverFrom = 0, sliverTo = 0;

  if (sliver) {
    sliverTo = angleU(uA);
    sliverFrom = t.tauV(0);
    if (sliverTo >= halfPitch) {
      hasTrochoid = false;  // left to the involute branch below
    } else {
      if (sliverFrom >= halfPitch) {
        sliverFrom = halfPitch;
        footOnAxis = true;
      }
      hasTrochoid = sliverFrom - sliverTo > 1e-12;
    }
  }
  // Tooth cut through by the rack's corner.
  if (!sliver && hasTrochoid && t.tauV(std::min(vTurn, vB)) < 0) {
    double lo = 0, hi = std::min(vTurn, vB);
    bisect(lo, hi, 100, [&](double v) { return t.tauV(v) > 0; });
    vB = lo;
    hasInvolute = false;
    tipOnAxis = true;
  }
  // Fillets (or involutes) of one space passing each other.
  if (hasInvolute && angleU(uA) > halfPitch) {
    if (angleU(uB) >= halfPitch) {
      emptyFlank = true;
    } else {
      double lo = uA, hi = uB;
      bisect(lo, hi, 100, [&](double u) { return angleU(u) > halfPitch; });
      uA = hi;
      hasTrochoid = false;
      footOnAxis = true;
    }
  } else if (hasTrochoid && !sliver) {
    if (!hasInvolute && t.tauV(vB) > halfPitch) {
      emptyFlank = true;
    } else if (t.tauV(vA) > halfPitch) {
      const double vLow = std::min(vTurn, vB);
      if (t.tauV(vLow) < halfPitch) {
        double lo = vA, hi = vLow;
        bisect(lo, hi, 100, [&](double v) { return t.tauV(v) > halfPitch; });
        vA = hi;
        footOnAxis = true;
      } else {
        hasTrochoid = false;  // beyond the centre line all the way to the involute
      }
    }
  }
  if (hasTrochoid && !sliver && vB - vA <= 1e-6 * m && hasInvolute) hasTrochoid = false;
  if (!hasTrochoid && !hasInvolute) emptyFlank = true;
  g.ra = ra;
  g.rStar = rStar;

  // Fit the flank, root to tip.
  std::vector<Bezier> flank;
  int nTrochoid = 0, nInvolute = 0;
  double maxErr = 0;
  if (!emptyFlank) {
    if (hasTrochoid && sliver) {
      appendCubicArc(flank, rf, sliverFrom, sliverTo);
      nTrochoid = static_cast<int>(flank.size());
    } else if (hasTrochoid) {
      FitResult fr = fitCurve([&](double v) { return t.trochoidPoint(v); }, vA, vB, tol);
      nTrochoid = static_cast<int>(fr.segments.size());
      maxErr = fr.maxErr;
      flank = std::move(fr.segments);
    }
    if (hasInvolute) {
      FitResult fr = fitCurve([&](double u) { return t.involutePoint(u); }, uA, uB, tol);
      nInvolute = static_cast<int>(fr.segments.size());
      maxErr = std::max(maxErr, fr.maxErr);
      if (!flank.empty()) flank.back().p3 = fr.segments.front().p0;
      flank.insert(flank.end(), fr.segments.begin(), fr.segments.end());
    }
    if (footOnAxis) {  // exactly on the space's centre line, so neighbours meet there
      const double rho = norm(flank.front().p0);
      flank.front().p0 = {rho * std::cos(halfPitch), rho * std::sin(halfPitch)};
    }
    if (tipOnAxis) flank.back().p3.y = 0;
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
  }

  // One tooth pitch, counter-clockwise.
  std::vector<Bezier> pitch;
  std::vector<SegmentKind> kinds;
  const double pitchAngle = 2 * kPi / N;
  if (emptyFlank) {
    // The teeth overlap over their whole height: the wheel is its tip circle.
    appendCubicArc(pitch, ra, -halfPitch, halfPitch);
    kinds.assign(pitch.size(), SegmentKind::Tip);
  } else {
    const double phi0 = std::atan2(flank.front().p0.y, flank.front().p0.x);
    const double phi1 = std::atan2(flank.back().p3.y, flank.back().p3.x);
    const int nf = static_cast<int>(flank.size());
    pitch.reserve(2 * nf + 4);
    for (int i = 0; i < nf; ++i) {
      const Bezier& b = flank[i];
      pitch.push_back({{b.p0.x, -b.p0.y}, {b.p1.x, -b.p1.y}, {b.p2.x, -b.p2.y}, {b.p3.x, -b.p3.y}});
      kinds.push_back(i < nTrochoid ? SegmentKind::Trochoid : SegmentKind::Involute);
    }
    if (2 * phi1 > 1e-9) {
      appendCubicArc(pitch, ra, -phi1, phi1);
      kinds.resize(pitch.size(), SegmentKind::Tip);
    }
    for (int i = nf - 1; i >= 0; --i) {
      pitch.push_back(reversed(flank[i]));
      kinds.push_back(i < nTrochoid ? SegmentKind::Trochoid : SegmentKind::Involute);
    }
    if (pitchAngle - 2 * phi0 > 1e-9) {
      appendCubicArc(pitch, rf, phi0, pitchAngle - phi0);
      kinds.resize(pitch.size(), SegmentKind::Root);
    }
  }

  // The whole loop: the pitch turned N times. Each start point is the previous end point
  // itself, so the chain closes exactly.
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
  g.loops.push_back(g.outline);

  g.stats.segmentsPerTooth = static_cast<int>(per);
  g.stats.totalSegments = static_cast<int>(per) * N;
  g.stats.fitted = true;
  g.stats.flank = {nTrochoid, nInvolute};
  g.stats.maxFitError = maxErr;
  return g;
}

}  // namespace cw
