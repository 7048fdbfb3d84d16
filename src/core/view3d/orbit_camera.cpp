// The orbit camera's glides and input arithmetic.
#include "core/view3d/orbit_camera.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

// A yaw this large was never reached by dragging; it is turned back into one turn so that
// its sine and cosine keep their precision.
constexpr double kLargestPlainYaw = 1e6;

bool finiteVec(const Vec3& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The floor of 2 pixels keeps the divisions by width and height further down from blowing up.
bool soundCanvas(CanvasSize c) {
  return std::isfinite(c.width) && std::isfinite(c.height) && c.width >= 2 && c.height >= 2;
}

Vec3 lerp(const Vec3& a, const Vec3& b, double e) { return add(a, scaled(subtract(b, a), e)); }

}  // namespace

double smoothingFactor(double dt) {
  // Written as a negation so that NaN also gives 0. A dt of 1/60 gives 0.5 and 1/30 gives 0.75,
  // the same as two shorter frames in a row.
  if (!(dt > 0)) return 0;
  return 1 - std::pow(0.5, 60 * dt);
}

double fitEasing(double t) {
  const double u = 1 - std::clamp(t, 0.0, 1.0);
  return 1 - u * u * u;
}

std::optional<OrbitPose> storedViewPose(const OrbitView& view, const OrbitPose& base) {
  if (!finiteVec(view.t) || !std::isfinite(view.y) || !std::isfinite(view.p) ||
      !std::isfinite(view.d))
    return std::nullopt;
  for (double c : view.t)
    if (std::fabs(c) > kMaxViewCoordinate) return std::nullopt;
  if (view.d <= 0 || view.d > kMaxViewCoordinate) return std::nullopt;
  // The field of view and the projection kind are kept from base.
  OrbitPose pose = base;
  pose.target = view.t;
  pose.yaw = std::fabs(view.y) > kLargestPlainYaw ? wrapAngle(view.y) : view.y;
  pose.pitch = std::clamp(view.p, -kMaxPitch, kMaxPitch);
  pose.dist = std::max(kMinOrbitDistance, view.d);
  return pose;
}

void OrbitCamera::setPose(const OrbitPose& pose) {
  if (finiteVec(pose.target)) pose_.target = pose.target;
  if (std::isfinite(pose.yaw)) pose_.yaw = pose.yaw;
  if (std::isfinite(pose.pitch)) pose_.pitch = pose.pitch;
  if (std::isfinite(pose.dist) && pose.dist > 0)
    pose_.dist = std::max(kMinOrbitDistance, pose.dist);
  if (std::isfinite(pose.fov) && pose.fov > 0 && pose.fov < kPi) pose_.fov = pose.fov;
  pose_.ortho = pose.ortho;
  goal_.reset();
  fit_.reset();
}

OrbitView OrbitCamera::storedView() const {
  return OrbitView{pose_.target, pose_.yaw, pose_.pitch, pose_.dist};
}

bool OrbitCamera::restoreStoredView(const OrbitView& view) {
  const auto pose = storedViewPose(view, pose_);
  if (!pose) return false;
  pose_ = *pose;
  goal_.reset();
  fit_.reset();
  return true;
}

void OrbitCamera::step(double now, double dt) {
  if (fit_) {
    // With no usable clock the glide counts as finished and lands on its goal in this step.
    const double elapsed = std::isfinite(now) ? now - fit_->start : kFitGlideSeconds;
    // A nanosecond short of the end is the end: a clock's sums round.
    const double t =
        elapsed >= kFitGlideSeconds - 1e-9 ? 1.0 : std::max(0.0, elapsed / kFitGlideSeconds);
    // The pose is worked out from the glide's start, not from the previous frame, so late or
    // skipped frames do not shift its path.
    const double e = fitEasing(t);
    pose_.target = lerp(fit_->fromTarget, fit_->toTarget, e);
    pose_.dist = fit_->fromDist + (fit_->toDist - fit_->fromDist) * e;
    if (t >= 1) {
      pose_.target = fit_->toTarget;
      pose_.dist = fit_->toDist;
      fit_.reset();
    }
  }
  if (goal_) {
    const double k = smoothingFactor(std::isfinite(dt) ? dt : 0);
    pose_.yaw += (goal_->yaw - pose_.yaw) * k;
    pose_.pitch += (goal_->pitch - pose_.pitch) * k;
    pose_.target = lerp(pose_.target, goal_->target, k);
    // Closing a share of the gap per frame only creeps up on the goal, so a tiny remainder is
    // snapped shut and gliding() can turn false. The target's tolerance grows with distance: 0.001
    // at a distance of 1000.
    const bool turned =
        std::fabs(goal_->yaw - pose_.yaw) + std::fabs(goal_->pitch - pose_.pitch) < 2e-6;
    const bool moved = length(subtract(goal_->target, pose_.target)) <= pose_.dist * 1e-6;
    if (turned && moved) {
      pose_.yaw = goal_->yaw;
      pose_.pitch = goal_->pitch;
      pose_.target = goal_->target;
      goal_.reset();
    }
  }
}

std::optional<double> OrbitCamera::fitDistance(double radius, CanvasSize canvas,
                                               std::optional<CanvasSize> area) const {
  const CanvasSize a = area ? *area : canvas;
  if (!soundCanvas(canvas) || !(a.width > 0) || !(a.height > 0) || !std::isfinite(a.width) ||
      !std::isfinite(a.height) || !std::isfinite(radius))
    return std::nullopt;
  // The area's shorter side as a share of the canvas height. An area 400 by 800 in a canvas 800
  // high gives 0.5, which doubles the distance.
  const double share = (a.height / canvas.height) * std::min(1.0, a.width / a.height);
  const double dist = radius * 1.15 / (std::tan(pose_.fov / 2) * share);
  if (!std::isfinite(dist)) return std::nullopt;
  // A radius of zero or less also ends up here, at the shortest distance.
  return std::max(kMinOrbitDistance, dist);
}

void OrbitCamera::fit(const Vec3& centre, double radius, bool animate, double now,
                      CanvasSize canvas, std::optional<CanvasSize> area) {
  if (locked_ || !finiteVec(centre)) return;
  const auto dist = fitDistance(radius, canvas, area);
  if (!dist) return;
  // An orbit goal left in place would pull the target away from the new centre in step().
  goal_.reset();
  if (animate && std::isfinite(now)) {
    fit_ = FitAnimation{pose_.target, pose_.dist, centre, *dist, now};
  } else {
    fit_.reset();
    pose_.target = centre;
    pose_.dist = *dist;
  }
}

std::optional<PointerRay> OrbitCamera::pointerRay(double px, double py, CanvasSize canvas) const {
  if (!soundCanvas(canvas) || !std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
  // Maps pixels to -1..1 across the canvas: at width 800, px 0, 400 and 800 give -1, 0 and 1. v is
  // flipped because py grows downwards.
  const double u = 2 * px / canvas.width - 1;
  const double v = 1 - 2 * py / canvas.height;
  const double s = std::tan(pose_.fov / 2);
  const double a = canvas.width / canvas.height;
  const CameraBasis b = basis();
  // Orthographic rays are parallel, so the pixel shifts the origin instead of the direction.
  // Scaling by the distance matches the perspective view's extent at the target.
  if (pose_.ortho) {
    Vec3 origin = add(pose_.target, scaled(b.back, 20 * pose_.dist));
    origin = add(origin, scaled(b.right, u * s * pose_.dist * a));
    origin = add(origin, scaled(b.up, v * s * pose_.dist));
    return PointerRay{origin, scaled(b.back, -1)};
  }
  const Vec3 d = add(add(scaled(b.back, -1), scaled(b.right, u * s * a)), scaled(b.up, v * s));
  return PointerRay{eye(), scaled(d, 1 / length(d))};
}

void OrbitCamera::pointerDown(DragKind kind, double x, double y) {
  fit_.reset();
  if (!std::isfinite(x) || !std::isfinite(y)) {
    drag_.reset();
    return;
  }
  drag_ = Drag{kind, x, y, x, y, false};
}

bool OrbitCamera::pointerMove(double x, double y, CanvasSize canvas) {
  if (!drag_ || locked_ || !std::isfinite(x) || !std::isfinite(y) || !soundCanvas(canvas))
    return false;
  Drag& d = *drag_;
  // Measured from the press, and only until the drag begins, so coming back near the start later
  // does not stop it. The last position stays put meanwhile, so the first real move carries the
  // whole travel.
  if (!d.moved && std::hypot(x - d.startX, y - d.startY) <= kDragThreshold) return false;
  d.moved = true;
  const double dx = x - d.lastX, dy = y - d.lastY;
  d.lastX = x;
  d.lastY = y;
  // Later moves add to the goal, not to the pose lagging behind it, so no dragged distance is
  // lost.
  if (!goal_) goal_ = OrbitGoal{pose_.yaw, pose_.pitch, pose_.target};
  if (d.kind == DragKind::Pan) {
    const CameraBasis b = basis();
    // World units per pixel at the target's depth: distance 10, a half-angle tangent of 0.5 and
    // height 500 give 0.02, so the scene follows the pointer.
    const double perPixel = 2 * pose_.dist * std::tan(pose_.fov / 2) / canvas.height;
    const Vec3 shift = add(scaled(b.right, -dx), scaled(b.up, dy));
    goal_->target = add(goal_->target, scaled(shift, perPixel));
  } else {
    goal_->yaw -= kOrbitPerPixel * dx;
    goal_->pitch = std::clamp(goal_->pitch + kOrbitPerPixel * dy, -kMaxPitch, kMaxPitch);
  }
  return true;
}

bool OrbitCamera::pointerUp() {
  const bool moved = drag_ && drag_->moved;
  // The goal is left alone, so the camera still glides to it after release.
  drag_.reset();
  return moved;
}

bool OrbitCamera::wheel(double deltaY, bool ctrl, CanvasSize canvas) {
  if (locked_ || !std::isfinite(deltaY) || !soundCanvas(canvas)) return false;
  // A running fit would overwrite the distance in the next step; an orbit goal does not touch it
  // and may go on.
  fit_.reset();
  const double before = pose_.dist;
  // The exponential makes steps multiply, so 100 and then -100 cancel out unless a limit is hit. A
  // deltaY of 100 scales by about 1.16, or 2.72 with ctrl.
  pose_.dist = std::clamp(pose_.dist * std::exp(deltaY * (ctrl ? 0.01 : 0.0015)), kMinOrbitDistance,
                          kMaxZoomDistance);
  return pose_.dist != before;
}

void OrbitCamera::setLocked(bool locked) {
  locked_ = locked;
  // Dropping the drag means that moves after unlocking need a fresh press.
  if (locked) {
    goal_.reset();
    fit_.reset();
    drag_.reset();
  }
}

}  // namespace cw
