// Cutting guide circles and polylines to the screen.
#include "core/views/guide_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/common/math.h"

namespace cw {
namespace {

constexpr double kTwoPi = 2 * kPi;

struct Rect {
  double x0, y0, x1, y1;
  bool contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// One NaN or infinity in the map would spread into every point written, so both clip functions
// test it before any drawing.
bool finite(const Transform& t) {
  for (const double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
    if (!std::isfinite(v)) return false;
  return true;
}

std::optional<Rect> visible(GuideViewport v) {
  // The size test is negated so that a NaN width or height fails it as well.
  if (!(v.width >= 2 && v.height >= 2) || !std::isfinite(v.width) || !std::isfinite(v.height))
    return std::nullopt;
  return Rect{-kGuideMarginPx, -kGuideMarginPx, v.width + kGuideMarginPx,
              v.height + kGuideMarginPx};
}

double wrap0(double a) {
  // fmod keeps the sign of its argument, so negative angles need one more turn: -π/2 becomes 3π/2.
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

Point onCircle(double r, double a) { return {r * std::cos(a), r * std::sin(a)}; }

// Arcs of at most a quarter turn from a0 to a1 (a1 > a0), counter-clockwise in the guide's
// own coordinates; `move` starts a new subpath.
void appendArc(ScenePath& out, double r, double a0, double a1, bool move) {
  // The small subtraction stops rounding from adding a piece at exact quarter turns: half a turn
  // gives 2 pieces and 0.6 of a turn gives 3. Even a very short arc gets one.
  const int pieces = std::max(1, static_cast<int>(std::ceil((a1 - a0) / (kPi / 2) - 1e-12)));
  if (move) out.moveTo(onCircle(r, a0));
  for (int k = 1; k <= pieces; ++k)
    out.arcTo(r, false, true, onCircle(r, a0 + (a1 - a0) * k / pieces));
}

}  // namespace

// Clipping treats the guide as a true circle on screen, so the map may turn, mirror, move and
// scale evenly, but not stretch one axis or shear. The crossings are found in pixels and turned
// back into angles of the guide's frame, in which the arcs are written.
void clipGuideCircle(double radius, const Transform& t, GuideViewport viewport, ScenePath& out) {
  out.clear();
  const auto rect = visible(viewport);
  if (!rect || !finite(t) || !std::isfinite(radius) || !(radius > 0)) return;
  const double det = t.a * t.d - t.b * t.c;
  const double s = std::sqrt(std::fabs(det));
  const double R = radius * s;
  if (!(R >= 1e-9) || !std::isfinite(R) || det == 0) return;
  const Point c{t.tx, t.ty};
  if (c.x - R >= rect->x0 && c.x + R <= rect->x1 && c.y - R >= rect->y0 && c.y + R <= rect->y1) {
    // Only the first half starts a subpath, so the circle stays one run and its dashes go on
    // across the join.
    appendArc(out, radius, 0, kPi, true);
    appendArc(out, radius, kPi, kTwoPi, false);
    return;
  }
  // The point of the rectangle nearest to the centre; if even that is farther away than R, the
  // circle cannot reach the view.
  const double nx = std::clamp(c.x, rect->x0, rect->x1);
  const double ny = std::clamp(c.y, rect->y0, rect->y1);
  if (std::hypot(nx - c.x, ny - c.y) > R) return;

  // Where the circle crosses the rectangle's edges, as angles of the guide's own frame.
  std::array<double, 8> angles{};
  int count = 0;
  // The inverse of the map, taken in full so that a mirrored guide gets its angles in the right
  // sense. It divides by det, which was checked to be non-zero above.
  const auto local = [&](Point p) {
    const double dx = p.x - t.tx, dy = p.y - t.ty;
    return Point{(t.d * dx - t.b * dy) / det, (-t.c * dx + t.a * dy) / det};
  };
  // Meets the circle with one edge line at `at` and keeps what lies between `lo` and `hi`. With R
  // = 5 and an edge 3 from the centre, h is 4, so the crossings lie 4 to either side of the centre
  // along the edge.
  const auto crossings = [&](bool vertical, double at, double lo, double hi) {
    const double offset = at - (vertical ? c.x : c.y);
    const double h2 = R * R - offset * offset;
    if (h2 < 0) return;
    const double h = std::sqrt(h2);
    for (const double sign : {-1.0, 1.0}) {
      const double along = (vertical ? c.y : c.x) + sign * h;
      // Four edges with two crossings each fill the array exactly; a crossing on a corner may be
      // entered twice.
      if (along < lo || along > hi || count >= 8) continue;
      const Point p = vertical ? Point{at, along} : Point{along, at};
      const Point q = local(p);
      angles[count++] = wrap0(std::atan2(q.y, q.x));
    }
  };
  crossings(true, rect->x0, rect->y0, rect->y1);
  crossings(true, rect->x1, rect->y0, rect->y1);
  crossings(false, rect->y0, rect->x0, rect->x1);
  crossings(false, rect->y1, rect->x0, rect->x1);
  // Without crossings the whole view lies inside the circle and its line is out of sight; a circle
  // wholly in view or out of reach has already returned.
  if (count == 0) return;
  // At most eight: sorted in place.
  for (int i = 1; i < count; ++i)
    for (int j = i; j > 0 && angles[j - 1] > angles[j]; --j) std::swap(angles[j - 1], angles[j]);
  // The dash grid as an angle: at R = 3600 pixels, 180 pixels are 0.05 radians.
  const double grid = kGuideDashGridPx / (s * radius);
  for (int i = 0; i < count; ++i) {
    const double start = angles[i];
    // The last arc runs on past a full turn to the first crossing, so no stretch is lost at angle
    // 0.
    const double end = i + 1 < count ? angles[i + 1] : angles[0] + kTwoPi;
    // Crossings entered twice, at a corner or where an edge only touches the circle, leave arcs of
    // no length.
    if (end - start < 1e-12) continue;
    // Between neighbouring crossings the circle does not change sides, so its midpoint speaks for
    // the whole arc.
    const Point mid = t.apply(onCircle(radius, (start + end) / 2));
    if (!rect->contains(mid)) continue;
    // The start moves back to the grid, by less than one step: with a grid of 0.05, 0.12 becomes
    // 0.10. Starting at the crossing itself would make the dashes slide as the view pans.
    appendArc(out, radius, std::floor(start / grid) * grid, end, true);
  }
}

GuidePolyline guidePolyline(std::vector<Point> points, bool closed) {
  GuidePolyline line;
  // The first point is repeated only if the caller has not done so. A closed square of side 10
  // becomes five points with lengths 0, 10, 20, 30 and 40, so the closing side is measured like
  // the others.
  if (closed && points.size() > 1 &&
      (points.front().x != points.back().x || points.front().y != points.back().y))
    points.push_back(points.front());
  line.points = std::move(points);
  line.closed = closed;
  line.length.reserve(line.points.size());
  double run = 0;
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    if (i > 0) run += norm(line.points[i] - line.points[i - 1]);
    line.length.push_back(run);
  }
  return line;
}

namespace {

// The point at length l: a closed polyline takes l modulo its length, an open one clamps it.
Point pointAt(const GuidePolyline& line, double l) {
  // Needs at least two points and a total above zero, which clipGuidePolyline checks before it
  // calls.
  const double total = line.total();
  l = line.closed ? l - std::floor(l / total) * total : std::clamp(l, 0.0, total);
  // Finds the first vertex beyond l, and the clamp keeps a vertex on either side even at the very
  // end. With lengths 0, 10 and 20, l = 15 gives k = 2 and u = 0.5.
  const auto it = std::upper_bound(line.length.begin(), line.length.end(), l);
  const std::size_t k =
      std::clamp<std::size_t>(it - line.length.begin(), 1, line.points.size() - 1);
  const double l0 = line.length[k - 1], l1 = line.length[k];
  // Repeated points make a segment of no length, which must not be divided by.
  const double u = l1 > l0 ? (l - l0) / (l1 - l0) : 0;
  return line.points[k - 1] + (line.points[k] - line.points[k - 1]) * u;
}

// The part of the segment from p to q inside the rectangle, as parameters (Liang–Barsky).
std::optional<std::pair<double, double>> clipSegment(Point p, Point q, const Rect& r) {
  double t0 = 0, t1 = 1;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const std::array<std::pair<double, double>, 4> edges{
      {{-dx, p.x - r.x0}, {dx, r.x1 - p.x}, {-dy, p.y - r.y0}, {dy, r.y1 - p.y}}};
  for (const auto& [pe, qe] : edges) {
    // A segment parallel to this edge is either wholly on the inner side of it or wholly outside.
    if (std::fabs(pe) < 1e-12) {
      if (qe < 0) return std::nullopt;
      continue;
    }
    const double t = qe / pe;
    // A negative value means the segment enters across this edge, which raises the start;
    // otherwise it leaves, which lowers the end.
    if (pe < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return std::nullopt;
  }
  return std::make_pair(t0, t1);
}

}  // namespace

void clipGuidePolyline(const GuidePolyline& line, const Transform& t, GuideViewport viewport,
                       ScenePath& out) {
  out.clear();
  const auto rect = visible(viewport);
  const double total = line.total();
  if (!rect || !finite(t) || line.points.size() < 2 || !(total > 0) || !std::isfinite(total))
    return;
  // The runs are measured in the guide's own lengths, and s turns the pixel grid into them.
  const double s = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  if (!(s > 0)) return;
  std::vector<std::pair<double, double>> runs;
  Point prev = t.apply(line.points[0]);
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    const Point next = t.apply(line.points[i]);
    if (const auto kept = clipSegment(prev, next, *rect)) {
      const double l0 = line.length[i - 1];
      const double span = line.length[i] - l0;
      // A linear map keeps ratios along a segment, so parameters found on screen apply to the
      // unmapped length as they are.
      const double a = l0 + kept->first * span, b = l0 + kept->second * span;
      // Segments that meet inside the view join into one run, so the dashes do not restart at each
      // vertex.
      if (!runs.empty() && std::fabs(a - runs.back().second) < 1e-9)
        runs.back().second = b;
      else
        runs.emplace_back(a, b);
    }
    prev = next;
  }
  if (line.closed && runs.size() > 1 && runs.front().first < 1e-9 &&
      std::fabs(runs.back().second - total) < 1e-9) {
    // The run that ends at the closing point takes over the one that starts there: with a total of
    // 40, runs 32 to 40 and 0 to 5 become 32 to 45. pointAt brings lengths past the total back
    // round.
    runs.back().second = total + runs.front().second;
    runs.erase(runs.begin());
  }
  const double grid = kGuideDashGridPx / s;
  const std::size_t n = line.points.size();
  for (const auto& [l0, l1] : runs) {
    double start = std::floor(l0 / grid) * grid;
    if (!line.closed) start = std::max(0.0, start);
    out.moveTo(pointAt(line, start));
    // Every vertex strictly inside the run, over as many laps as the run goes round.
    // A closed polyline's last point is its first again: counted once, on the next lap.
    const std::size_t vertices = line.closed ? n - 1 : n;
    const double lapBase = line.closed ? std::floor(start / total) * total : 0;
    // For a run up to 45 on a total of 40, starting at 30, the second lap adds the first vertex at
    // 40. The strict limits keep the run's own end points from being added twice.
    for (double lap = lapBase; lap < l1; lap += total) {
      for (std::size_t k = 0; k < vertices; ++k) {
        const double at = lap + line.length[k];
        if (at > start && at < l1) out.lineTo(line.points[k]);
      }
      if (!line.closed) break;
    }
    out.lineTo(pointAt(line, l1));
  }
}

}  // namespace cw
