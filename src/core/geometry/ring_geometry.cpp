// Ring gear outline: involute spaces from the tip circle outwards, ending in a root fillet
// and arc, or in the envelope of the pinion-type cutters where the spaces close.
#include "core/geometry/ring_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/math.h"
#include "core/geometry/bezier.h"
#include "core/geometry/bisect.h"
#include "core/geometry/fit_curve.h"
#include "core/geometry/involute.h"

namespace cw {
namespace {

// The flank on the positive side of space 0 and the space's half angle.
struct Space {
  double rb = 0;
  double psi = 0;
  double invAlpha = 0;

  // Half the angular space width at radius R.
  double sigma(double R) const {
    return psi + invAlpha - involute(std::acos(std::min(1.0, rb / R)));
  }
  double roll(double R) const {
    const double q = R / rb;
    return std::sqrt(std::max(0.0, q * q - 1));
  }
  Point at(double u) const {
    const double R = rb * std::sqrt(1 + u * u);
    const double a = psi + invAlpha - (u - std::atan(u));
    return {R * std::cos(a), R * std::sin(a)};
  }
};

struct Flank {
  std::vector<Bezier> segs;  // tip to root, on the positive side of space 0
  std::vector<SegmentKind> kinds;
  int involute = 0;
  int trochoid = 0;
  double xi = 0;  // root arc half angle; 0: none
  double rf = 0;
  double maxErr = 0;
};

void append(Flank& f, const std::vector<Bezier>& segs, SegmentKind kind) {
  f.segs.insert(f.segs.end(), segs.begin(), segs.end());
  f.kinds.insert(f.kinds.end(), segs.size(), kind);
}

// A unit vector along v, or zero for a zero vector.
Point unit(Point v) {
  const double n = norm(v);
  return n > 0 ? v * (1 / n) : Point{};
}

Flank openFlank(const Space& s, double tip, double rfNominal, double m, double tol) {
  Flank f;
  const double c = 0.15 * m;
  const double uTip = s.roll(tip), uEnd = s.roll(rfNominal - c);
  Point E = s.at(uTip);
  Point d = unit(s.at(uTip + 1e-6) - E);
  if (uEnd > uTip + 1e-9) {
    FitResult fit = fitCurve([&](double u) { return s.at(u); }, uTip, uEnd, tol);
    f.maxErr = fit.maxErr;
    f.involute = static_cast<int>(fit.segments.size());
    append(f, fit.segments, SegmentKind::Involute);
    E = f.segs.back().p3;
    d = unit(E - f.segs.back().p2);
  }
  // One Bézier leaves the involute along its tangent and joins the nominal root circle
  // tangentially, a clearance c short of where the involute would reach it.
  const double xi = s.sigma(rfNominal) - c / rfNominal;
  const Point K{rfNominal * std::cos(xi), rfNominal * std::sin(xi)};
  const Point t{-std::sin(xi), std::cos(xi)};
  f.segs.push_back({E, E + d * (0.09 * m), K + t * (0.09 * m), K});
  f.kinds.push_back(SegmentKind::Root);
  f.xi = xi;
  f.rf = rfNominal;
  return f;
}

Flank pointedFlank(const Space& s, double tip, double rfNominal, double m, double tol,
                   const CutterEnvelope& env) {
  Flank f;
  // Where the space closes, or the nominal root when it stays open.
  double q = rfNominal;
  if (!(s.sigma(rfNominal) > 0)) {
    double lo = tip, hi = rfNominal;
    bisect(lo, hi, 60, [&](double R) { return s.sigma(R) > 0; });
    q = lo;
  }
  auto cutAway = [&](double R) { return env.at(std::max(0.0, s.sigma(R))) > R + 1e-4 * m; };
  double J = q;
  if (cutAway(q)) {
    J = tip;
    double above = q;
    for (int i = 1; i <= 400; ++i) {
      const double R = q - (q - tip) * i / 400;
      if (!cutAway(R)) {
        double lo = R, hi = above;  // lo free, hi cut away
        bisect(lo, hi, 60, [&](double r) { return !cutAway(r); });
        J = lo;
        break;
      }
      above = R;
    }
  }
  const double uTip = s.roll(tip), uJ = s.roll(J);
  if (uJ > uTip + 1e-9) {
    FitResult fit = fitCurve([&](double u) { return s.at(u); }, uTip, uJ, tol);
    f.maxErr = fit.maxErr;
    f.involute = static_cast<int>(fit.segments.size());
    append(f, fit.segments, SegmentKind::Involute);
  }
  const bool envelope = J < q;
  if (envelope) {
    const double sigmaJ = s.sigma(J);
    const Point atJ = s.at(uJ);
    // Where even the tip was cut away (a cutter far too large or too strongly shifted for
    // the ring), the envelope stands well above the tip at the tip's angle: the space
    // side rises radially to it, so the fit never bulges into the neighbouring space.
    // Otherwise the envelope starts exactly on the involute at J (the table there stands
    // at most 1e-4·m above it), so the fit's start point and tangent continue the flank.
    const double lift = env.at(sigmaJ) - J;
    const bool radial = lift > 1e-4 * m * (1 + 1e-9);
    if (radial) {
      const Point top{(J + lift) * std::cos(sigmaJ), (J + lift) * std::sin(sigmaJ)};
      f.segs.push_back(straightSegment(f.segs.empty() ? atJ : f.segs.back().p3, top));
      f.kinds.push_back(SegmentKind::Trochoid);
    }
    // The floor at the tip only guards against bins no cutter reached.
    auto curve = [&](double h) {
      if (h <= 0 && !radial) return atJ;
      const double a = sigmaJ * (1 - h);
      const double R = std::max(env.at(a), tip);
      return Point{R * std::cos(a), R * std::sin(a)};
    };
    FitResult fit = fitCurve(curve, 0, 1, tol);
    f.maxErr = std::max(f.maxErr, fit.maxErr);
    if (!f.segs.empty()) fit.segments.front().p0 = f.segs.back().p3;
    append(f, fit.segments, SegmentKind::Trochoid);
    f.trochoid = static_cast<int>(fit.segments.size()) + (radial ? 1 : 0);
  }
  if (f.segs.empty()) {
    // Nothing of the space is left between tip and root: the tip circle runs on.
    f.rf = tip;
    return f;
  }
  if (envelope || s.sigma(q) <= 1e-9) {
    f.segs.back().p3.y = 0;
  } else {
    f.xi = s.sigma(q);
  }
  f.rf = norm(f.segs.back().p3);
  return f;
}

}  // namespace

RingGeometry ringGeometry(const RingParams& p) {
  RingGeometry g;
  g.N = p.N;
  g.m = p.m;
  g.alpha = p.alpha;
  g.x = p.x;
  if (p.N < 3 || !(p.m > 0) || !std::isfinite(p.m) || !std::isfinite(p.alpha) ||
      !std::isfinite(p.x)) {
    return g;
  }
  const int N = p.N;
  const double m = p.m, alpha = p.alpha, x = p.x;
  const double tol = std::max(1e-7, p.tol.value_or(0.001 * m));
  const double P = 2 * kPi / N;
  g.r = m * N / 2;
  g.rb = g.r * std::cos(alpha);
  g.rfNominal = g.r + m * (1.25 + x);
  Space s{g.rb, (kPi / 2 + 2 * x * std::tan(alpha)) / N, involute(alpha)};

  double tip = std::max(g.r + m * (x - 1), 1.0005 * g.rb);
  const double land = 0.05 * m;
  const double landLimit = g.rfNominal - 0.4 * m;
  auto halfWidth = [&](double R) { return (P / 2 - s.sigma(R)) * R; };

  // Backlash widens the spaces. So much of it that the ring's teeth would lose their
  // 0.1·m land even where the tip may be raised to is capped there: beyond that the
  // teeth would vanish and neighbouring spaces overlap.
  const double landAt = std::max(tip, landLimit);
  // (A hair more land than 0.05·m, so the raise below still finds its land after rounding.)
  const double widest = std::max(0.0, P / 2 - land * (1 + 1e-9) / landAt - s.sigma(landAt));
  g.dPsi = std::clamp(p.backlash * m / (2 * g.r), 0.0, widest);
  s.psi += g.dPsi;
  g.psi = s.psi;

  if (halfWidth(tip) < land && landLimit > tip && halfWidth(landLimit) >= land) {
    double lo = tip, hi = landLimit;
    bisect(lo, hi, 60, [&](double R) { return halfWidth(R) < land; });
    tip = hi;
  }
  g.ra = tip;

  const double c = 0.15 * m;
  g.pointed = !(s.sigma(g.rfNominal) * g.rfNominal - c >= land);
  Flank flank;
  if (g.pointed) {
    std::vector<RingCutter> cutters;
    for (const RingCutter& k : p.cutters) {
      if (k.N >= 3 && k.N < N && std::isfinite(k.x)) cutters.push_back(k);
    }
    if (cutters.empty()) cutters.push_back({defaultCutterTeeth(N), 0});
    flank = pointedFlank(s, tip, g.rfNominal, m, tol, cutterEnvelope(N, m, alpha, x, cutters));
  } else {
    flank = openFlank(s, tip, g.rfNominal, m, tol);
  }
  g.rf = flank.rf;

  // One pitch around space 1 (at angle P), counter-clockwise from the tip arc of tooth 0.
  std::vector<Bezier> pitch;
  std::vector<SegmentKind> kinds;
  // A space already closed at the tip (out of the allowed shifts) has no flank: the tip
  // arcs then join into the plain inner circle.
  const double sigmaTip = std::max(0.0, s.sigma(tip));
  appendCubicArc(pitch, tip, sigmaTip, P - sigmaTip);
  kinds.assign(pitch.size(), SegmentKind::Tip);
  const Transform turn = Transform::rotation(P);
  const Transform mirrored = turn.after(Transform::mirrorX());
  for (std::size_t i = 0; i < flank.segs.size(); ++i) {
    pitch.push_back(transformed(flank.segs[i], mirrored));
    kinds.push_back(flank.kinds[i]);
  }
  if (flank.xi > 1e-9) {
    const std::size_t before = pitch.size();
    appendCubicArc(pitch, flank.rf, P - flank.xi, P + flank.xi);
    kinds.insert(kinds.end(), pitch.size() - before, SegmentKind::Root);
  }
  for (std::size_t i = flank.segs.size(); i-- > 0;) {
    pitch.push_back(transformed(reversed(flank.segs[i]), turn));
    kinds.push_back(flank.kinds[i]);
  }

  // The toothed loop first, then the rim, in one vector.
  const std::size_t perPitch = pitch.size();
  std::vector<Bezier>& teeth = g.outline;
  teeth.reserve(perPitch * N + 4);
  g.types.reserve(perPitch * N + 4);
  for (int k = 0; k < N; ++k) {
    const Transform t = Transform::rotation(k * P);
    for (std::size_t i = 0; i < perPitch; ++i) {
      teeth.push_back(transformed(pitch[i], t));
      g.types.push_back(kinds[i]);
    }
  }
  // Pitches meet where rotations by different angles land on the same point: copy each
  // start from the previous end so the loop closes exactly.
  for (std::size_t i = 0; i < teeth.size(); ++i) {
    teeth[i].p0 = teeth[i == 0 ? teeth.size() - 1 : i - 1].p3;
  }

  // The rim is measured from the nominal root. A cutter that reaches beyond it (a small,
  // strongly shifted pinion) cuts the spaces deeper; the rim then keeps its thickness
  // outside the deepest cut, so the ring is never cut through.
  double deepest = g.rfNominal;
  for (const Bezier& b : flank.segs) deepest = std::max({deepest, norm(b.p0), norm(b.p3)});
  g.rOut = deepest + std::max(0.0, p.rim) * m;
  std::vector<Bezier> rim = cubicArc(g.rOut, 0, -2 * kPi);
  rim.back().p3 = rim.front().p0;
  const std::size_t teethCount = teeth.size();

  g.outline.insert(g.outline.end(), rim.begin(), rim.end());
  g.types.insert(g.types.end(), rim.size(), SegmentKind::Rim);
  g.loops = {{0, teethCount}, {teethCount, g.outline.size()}};
  g.stats.segmentsPerTooth = static_cast<int>(perPitch);
  g.stats.totalSegments = static_cast<int>(g.outline.size());
  g.stats.fitted = true;
  g.stats.flank = {flank.trochoid, flank.involute};
  g.stats.maxFitError = flank.maxErr;
  return g;
}

}  // namespace cw
