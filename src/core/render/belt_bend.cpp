// The belt bend on the CPU, through the path's own point function.
#include "core/render/belt_bend.h"

#include <cmath>

namespace cw {

bool BeltBend::valid() const {
  return path.p > 0 && path.total > 0 && std::isfinite(path.p) && std::isfinite(path.total);
}

double BeltBend::start() const {
  if (!valid() || !std::isfinite(s0)) return 0;
  const double s = std::fmod(s0, path.total);
  return s < 0 ? s + path.total : s;
}

namespace {

// The direction of travel t at the strip's x and n = (t.y, −t.x), across it towards the wheels.
PathPoint bendFrame(const BeltBend& bend, double x, Point& normal) {
  const PathPoint at = bend.path.pos(bend.start() + x / bend.path.p);
  normal = {at.direction.y, -at.direction.x};
  return at;
}

}  // namespace

Vec3 bendPoint(const BeltBend& bend, const Vec3& point) {
  if (!bend.valid()) return point;
  Point n;
  const PathPoint at = bendFrame(bend, point[0], n);
  return {at.at.x + n.x * point[1], at.at.y + n.y * point[1], point[2]};
}

Vec3 bendNormal(const BeltBend& bend, const Vec3& point, const Vec3& normal) {
  if (!bend.valid()) return normal;
  Point n;
  const Point t = bendFrame(bend, point[0], n).direction;
  return {t.x * normal[0] + n.x * normal[1], t.y * normal[0] + n.y * normal[1], normal[2]};
}

}  // namespace cw
