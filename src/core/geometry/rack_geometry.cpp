// Rack outline and the rack window, tooth range and travel wrap.
#include "core/geometry/rack_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"

namespace cw {

namespace {

// A tooth index from a real number, kept finite and inside int's range whatever the travel.
int toIndex(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

}  // namespace

RackGeometry rackGeometry(double m, double alpha, double body) {
  RackGeometry g;
  g.m = m;
  g.alpha = alpha;
  g.p = kPi * m;
  g.ha = m;
  g.hf = 1.25 * m;
  g.body = body * m;
  g.wt = kPi * m / 4 - g.ha * std::tan(alpha);
  g.wr = kPi * m / 4 + g.hf * std::tan(alpha);
  return g;
}

// Above atan(π/5) ≈ 32.14° the straight flanks of neighbouring teeth cross before they
// reach the root line. Each tooth space then ends in a point where its two flanks cross,
// on the space's centre line and above the root line, with no root segment: that is the
// deepest a rack with such flanks can be while its teeth keep their full flanks, and the
// loop stays simple. The piece's end edges rise to that point's height. Symmetrically,
// a tooth whose flanks met below the tip line (beyond 38° and out of the panel's range)
// would end in a point with no tip segment. The half tooth width at height y is
// p/4 − y·tan α, the half space width p/4 + y·tan α.
RackOutline RackGeometry::outline(int k0, int k1) const {
  k1 = std::max(k0, k1);
  const double t = std::tan(alpha);
  const double eps = 1e-9 * p;
  const bool hasRoot = p - 2 * wr > eps;
  const bool hasTip = wt > eps;
  const double yBottom = hasRoot ? -hf : std::max(-hf, std::min(ha, -p / (4 * t)));
  const double yTop = hasTip ? ha : std::min(ha, std::max(-hf, p / (4 * t)));
  const double hwBottom = hasRoot ? wr : p / 2;
  const double hwTop = hasTip ? wt : 0;

  RackOutline out;
  const std::size_t perTooth = 2 + (hasRoot ? 1 : 0) + (hasTip ? 1 : 0);
  out.segs.reserve(static_cast<std::size_t>(k1 - k0 + 1) * perTooth + 4);
  out.types.reserve(out.segs.capacity());
  Point at{k0 * p, -hf - body};
  auto to = [&](Point next, SegmentKind kind) {
    out.segs.push_back(straightSegment(at, next));
    out.types.push_back(kind);
    at = next;
  };
  const double yBase = at.y;
  to({k0 * p, yBottom}, SegmentKind::Rim);
  for (int k = k0; k <= k1; ++k) {
    const double c = (k + 0.5) * p;
    if (hasRoot) to({c - hwBottom, yBottom}, SegmentKind::Root);
    to({c - hwTop, yTop}, SegmentKind::Line);
    if (hasTip) to({c + hwTop, yTop}, SegmentKind::Tip);
    to({c + hwBottom, yBottom}, SegmentKind::Line);
  }
  const double xEnd = (k1 + 1) * p;
  if (hasRoot) to({xEnd, yBottom}, SegmentKind::Root);
  to({xEnd, yBase}, SegmentKind::Rim);
  // The closing edge ends exactly on the loop's first point.
  out.segs.push_back(straightSegment(at, out.segs.front().p0));
  out.types.push_back(SegmentKind::Rim);
  return out;
}

RackWindow rackWindow(const RackWindowInput& in) {
  RackWindow w;
  const double p = in.pitch;
  if (!(p > 0) || !std::isfinite(p)) return w;
  for (double c : in.contacts) {
    w.lo = std::min(w.lo, c);
    w.hi = std::max(w.hi, c);
  }
  double tip = 0;
  for (double r : in.tipRadii) tip = std::max(tip, r);
  w.autoMargin = in.tipRadii.empty() ? p : tip + p;
  w.margin = in.endMargin ? std::max(0.0, *in.endMargin) : w.autoMargin;
  w.mode = in.display;
  if (w.mode == RackDisplay::Length) {
    w.teeth = toIndex(std::max(1.0, roundHalfUp(in.teeth)));
    w.k0 = toIndex(roundHalfUp((w.lo + w.hi) / (2 * p) - w.teeth / 2.0));
    w.x0 = w.k0 * p;
    w.x1 = (w.k0 + w.teeth) * p;
  } else {
    w.x0 = w.lo - w.margin;
    w.x1 = w.hi + w.margin;
    w.teeth = toIndex(std::max(1.0, std::floor((w.x1 - w.x0) / p + 1e-9)));
  }
  return w;
}

RackToothRange rackToothRange(const RackWindow& w, double pitch, double travel) {
  if (w.mode == RackDisplay::Length) return {w.k0, w.k0 + w.teeth - 1};
  if (!(pitch > 0)) return {0, w.teeth - 1};
  const int k = toIndex(roundHalfUp(((w.x0 + w.x1) / 2 - travel) / pitch - w.teeth / 2.0));
  return {k, k + w.teeth - 1};
}

double wrapRackTravel(const RackWindow& w, double pitch, double travel) {
  if (w.mode != RackDisplay::Length || !(pitch > 0) || !std::isfinite(travel)) return travel;
  const double low = w.hi + pitch - w.x1;
  const double high = w.lo - pitch - w.x0;
  const double s = std::floor((high - low) / pitch + 1e-9);
  const double period = s >= 1 ? s * pitch : w.teeth * pitch;
  const double c = (low + high) / 2;
  double r = std::fmod(travel - c + period / 2, period);
  if (r < 0) r += period;
  if (r >= period) r = 0;
  return c + r - period / 2;
}

}  // namespace cw
