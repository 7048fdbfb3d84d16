// Ray tests against parts' bounds, and the sphere a layer is fitted to.
#include "core/view3d/view_pick.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cw {
namespace {

constexpr double kParallel = 1e-12;

// The point or direction in the part's frame: the model's rotation undone (its 3 × 3 part is
// orthonormal), and for points its move too.
Vec3 toPart(const Mat4& m, const Vec3& v, bool point) {
  // Dot products with the matrix's columns apply its transpose, which is the inverse only while
  // those columns are orthonormal; a scaled model would break this. Lengths are kept, so a ray
  // parameter found in the part's frame also holds in the world and can be compared between parts.
  Vec3 d = v;
  if (point) d = {v[0] - m[12], v[1] - m[13], v[2] - m[14]};
  return {m[0] * d[0] + m[1] * d[1] + m[2] * d[2], m[4] * d[0] + m[5] * d[1] + m[6] * d[2],
          m[8] * d[0] + m[9] * d[1] + m[10] * d[2]};
}

void keepNearer(std::optional<double>& best, double t) {
  // Hits behind the origin and non-finite parameters are dropped here, so the callers need not
  // filter them.
  if (std::isfinite(t) && t >= 0 && (!best || t < *best)) best = t;
}

// The wall comes from a·t² + 2·half·t + c = 0. From (-10, 0, 0) along x with r = 4, a is 1, half
// is -10 and c is 84, so disc is 16 and t is 6 or 14; 6 is kept.
std::optional<double> cylinderHit(const Vec3& o, const Vec3& d, const PartBounds& b) {
  std::optional<double> best;
  const double r = b.r;
  const double a = d[0] * d[0] + d[1] * d[1];
  if (a > kParallel) {
    const double half = o[0] * d[0] + o[1] * d[1];
    const double c = o[0] * o[0] + o[1] * o[1] - r * r;
    const double disc = half * half - a * c;
    if (disc >= 0) {
      const double root = std::sqrt(disc);
      // Both roots are tried: the nearer one may lie behind the origin or outside the height range
      // while the farther one still meets the wall.
      for (const double t : {(-half - root) / a, (-half + root) / a}) {
        const double z = o[2] + t * d[2];
        if (z >= b.z0 && z <= b.z1) keepNearer(best, t);
      }
    }
  }
  // A ray running level with the end discs never crosses their planes, and dividing by its z would
  // blow up.
  if (std::fabs(d[2]) > kParallel) {
    for (const double zc : {b.z0, b.z1}) {
      const double t = (zc - o[2]) / d[2];
      const double x = o[0] + t * d[0], y = o[1] + t * d[1];
      if (x * x + y * y <= r * r) keepNearer(best, t);
    }
  }
  return best;
}

// Each axis narrows the stretch of the ray that lies between its two faces; the box is hit when a
// stretch common to all three axes remains.
std::optional<double> boxHit(const Vec3& o, const Vec3& d, const PartBounds& b) {
  const double lo[3] = {b.x0, b.y0, b.z0};
  const double hi[3] = {b.x1, b.y1, b.z1};
  double tNear = -std::numeric_limits<double>::infinity();
  double tFar = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces is between them for its whole length or not at all, so only
    // its origin is tested.
    if (std::fabs(d[i]) < kParallel) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    double t0 = (lo[i] - o[i]) / d[i];
    double t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return std::nullopt;
  }
  if (tFar < 0) return std::nullopt;
  // An origin inside the box has its entry behind it, so the exit is returned.
  return tNear >= 0 ? tNear : tFar;
}

std::optional<double> beltHit(const Vec3& o, const Vec3& d, const ViewPart& part,
                              const PartBounds& b) {
  if (!part.bend || !part.bend->valid() || std::fabs(d[2]) < kParallel) return std::nullopt;
  const ChainPath& path = part.bend->path;
  // The nearest path point may be this far from the hit at most; the limit is a coarse cut before
  // the exact test across the band.
  const double reach = std::max(-b.bandY0, b.bandY1) + 0.2 + 0.25 * path.p;
  // The path is sampled every 0.25 along its length, and the cap of 100000 samples is reached at a
  // length of 25000.
  const int samples = static_cast<int>(std::min(100000.0, std::ceil(path.total / 0.25)));
  std::optional<double> best;
  for (const double zc : {b.z1, 0.0, b.z0}) {
    const double t = (zc - o[2]) / d[2];
    // Written as a negation so that a NaN is skipped too.
    if (!(t >= 0)) continue;
    const Point hit{o[0] + t * d[0], o[1] + t * d[1]};
    double nearest = std::numeric_limits<double>::infinity();
    PathPoint at{};
    for (int k = 0; k < samples; ++k) {
      const PathPoint p = path.pos(0.25 * k);
      const double dist = std::hypot(hit.x - p.at.x, hit.y - p.at.y);
      if (dist < nearest) {
        nearest = dist;
        at = p;
      }
    }
    if (nearest > reach) continue;
    // Across the path, towards the wheels: to the right of its direction.
    const Point n{at.direction.y, -at.direction.x};
    // Signed distance from the path: for a direction of (1, 0), n is (0, -1), and a hit 2 below
    // the path in y gives +2. The band's limits use the same sign.
    const double across = (hit.x - at.at.x) * n.x + (hit.y - at.at.y) * n.y;
    if (across >= b.bandY0 - 0.2 && across <= b.bandY1 + 0.2) keepNearer(best, t);
  }
  return best;
}

}  // namespace

std::optional<double> pickPart(const PointerRay& ray, const ViewPart& part,
                               const PartBounds& bounds) {
  const Vec3 o = toPart(part.model, ray.origin, true);
  const Vec3 d = toPart(part.model, ray.direction, false);
  // The belt test comes first, since a belt's x and y extents are zero and would never be hit as a
  // box.
  if (part.part.belt) return beltHit(o, d, part, bounds);
  if (part.part.pose.frame) return boxHit(o, d, bounds);
  return cylinderHit(o, d, bounds);
}

std::optional<std::size_t> pickNearest(const PointerRay& ray,
                                       const std::vector<PlacedBounds>& parts) {
  std::optional<std::size_t> best;
  double bestT = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Entries without a part or bounds are skipped but still counted, so the result indexes the
    // caller's list.
    if (!parts[i].part || !parts[i].bounds) continue;
    const auto t = pickPart(ray, *parts[i].part, *parts[i].bounds);
    // The strict comparison lets the earlier part win when two are hit at the same distance.
    if (t && *t < bestT) {
      bestT = *t;
      best = i;
    }
  }
  return best;
}

std::optional<FitSphere> fitSphere(const std::vector<PlacedBounds>& parts) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf, zMax = 0;
  bool any = false;
  for (const PlacedBounds& pb : parts) {
    if (!pb.part || !pb.bounds) continue;
    const PartBounds& b = *pb.bounds;
    double bx0 = b.x0, bx1 = b.x1, by0 = b.y0, by1 = b.y1;
    if (pb.part->bend) {
      const ChainPath& path = pb.part->bend->path;
      const double band = std::max(-b.bandY0, b.bandY1);
      // The box spans both ends of the path: with RA 20, RB 10, d 100 and a band of 3 it runs from
      // -23 to 113 in x and over ±23 in y.
      bx0 = -path.RA - band;
      bx1 = path.d + path.RB + band;
      by1 = std::max(path.RA, path.RB) + band;
      by0 = -by1;
    }
    for (const double x : {bx0, bx1})
      for (const double y : {by0, by1}) {
        // All four corners are mapped, because after a turn any of them may be the outermost.
        const Vec3 w = transformPoint(pb.part->model, {x, y, 0});
        if (!std::isfinite(w[0]) || !std::isfinite(w[1])) continue;
        x0 = std::min(x0, w[0]);
        x1 = std::max(x1, w[0]);
        y0 = std::min(y0, w[1]);
        y1 = std::max(y1, w[1]);
        any = true;
      }
    if (std::isfinite(b.z1)) zMax = std::max(zMax, b.z1);
  }
  if (!any) return std::nullopt;
  FitSphere s;
  s.centre = {(x0 + x1) / 2, (y0 + y1) / 2, 0};
  const double dx = x1 - x0, dy = y1 - y0;
  // Half the diagonal of a box 2·zMax high about z = 0: 60 by 80 with zMax 0 gives 50. The floor
  // of 1 keeps a tiny layer from yielding a sphere of almost no size.
  s.radius = std::max(1.0, std::sqrt(dx * dx + dy * dy + 4 * zMax * zMax) / 2);
  return s;
}

}  // namespace cw
