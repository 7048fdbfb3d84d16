// The 3D view's camera: its pose and matrices, the glides towards an orbit goal and a fit,
// and what pointer drags and the mouse wheel do to it. Time comes in as seconds from the
// caller's clock, so the camera never reads one.
#pragma once

#include <optional>

#include "core/model/view_state.h"
#include "core/render/render_math.h"

namespace cw {

// A canvas or part of one, in layout pixels.
struct CanvasSize {
  double width = 0;
  double height = 0;
};

struct PointerRay {
  Vec3 origin;
  Vec3 direction;  // of unit length
};

enum class DragKind { Orbit, Pan };

// Where yaw, pitch and target are being eased to while a drag goes on.
struct OrbitGoal {
  double yaw = 0;
  double pitch = 0;
  Vec3 target{0, 0, 0};
};

struct FitAnimation {
  Vec3 fromTarget{0, 0, 0};
  double fromDist = 0;
  Vec3 toTarget{0, 0, 0};
  double toDist = 0;
  double start = 0;  // seconds, on the caller's clock
};

inline constexpr double kFitGlideSeconds = 0.42;
inline constexpr double kMaxPitch = 1.5;
inline constexpr double kMinOrbitDistance = 1;
inline constexpr double kMaxZoomDistance = 100000;
// Radians of orbit per pixel dragged.
inline constexpr double kOrbitPerPixel = 0.008;
// A press that moves no further than this is a click, not a drag.
inline constexpr double kDragThreshold = 4;

// The factor by which a glide closes the gap to its goal in a frame of `dt` seconds: half of
// it every sixtieth of a second, whatever the frame rate.
double smoothingFactor(double dt);
// The fit glide's easing of t in [0, 1]: fast at first, settling on the goal.
double fitEasing(double t);

// A stored view as a pose the camera can take, or nothing when it cannot be shown sensibly
// (a number that is not finite, a distance of zero or less, a target or distance beyond any
// document's reach); the view then opens fitted. A pitch past the poles is brought back to
// the steepest the camera allows and a slightly short distance up to the shortest.
std::optional<OrbitPose> storedViewPose(const OrbitView& view, const OrbitPose& base);

class OrbitCamera {
 public:
  const OrbitPose& pose() const { return pose_; }
  CameraBasis basis() const { return cameraBasis(pose_); }
  Vec3 eye() const { return cameraEye(pose_); }
  Mat4 view() const { return viewMatrix(pose_); }
  Mat4 projection(double aspect) const { return projectionMatrix(pose_, aspect); }

  // At once; cancels any glide. A value that is not finite (or a field of view outside
  // (0, π)) keeps the camera's own.
  void setPose(const OrbitPose& pose);
  void setOrtho(bool ortho) { pose_.ortho = ortho; }

  OrbitView storedView() const;
  // False, and nothing changes, when the stored view is refused (see storedViewPose).
  bool restoreStoredView(const OrbitView& view);

  // Moves the glides on: the fit by the time since it started, the orbit goal by the
  // smoothing factor for `dt`.
  void step(double now, double dt);
  bool gliding() const { return goal_.has_value() || fit_.has_value(); }
  const std::optional<OrbitGoal>& goal() const { return goal_; }
  const std::optional<FitAnimation>& fitAnimation() const { return fit_; }

  // Frames a sphere of `radius` about `centre` in `area` (the whole canvas unless given) of
  // `canvas`. Ignored while locked or on a canvas too small to frame anything.
  void fit(const Vec3& centre, double radius, bool animate, double now, CanvasSize canvas,
           std::optional<CanvasSize> area = std::nullopt);
  // The distance at which the sphere fills the area with a margin; nothing on a degenerate
  // canvas or area.
  std::optional<double> fitDistance(double radius, CanvasSize canvas,
                                    std::optional<CanvasSize> area = std::nullopt) const;

  // The ray under the canvas position (px, py), origin top left.
  std::optional<PointerRay> pointerRay(double px, double py, CanvasSize canvas) const;

  // A press: cancels the fit glide and starts a drag at (x, y).
  void pointerDown(DragKind kind, double x, double y);
  // Returns whether the camera's goal moved; the first moves within kDragThreshold of the
  // press are not a drag.
  bool pointerMove(double x, double y, CanvasSize canvas);
  // Whether the press became a drag (false: it was a click).
  bool pointerUp();
  bool dragging() const { return drag_.has_value() && drag_->moved; }

  // The wheel: zooms about the target at once, `ctrl` for coarse steps. Returns whether the
  // distance changed.
  bool wheel(double deltaY, bool ctrl, CanvasSize canvas);

  // A locked camera keeps still for whoever frames it: fit, drags and the wheel do nothing.
  void setLocked(bool locked);
  bool locked() const { return locked_; }

 private:
  struct Drag {
    DragKind kind;
    double startX, startY;
    double lastX, lastY;
    bool moved = false;
  };

  OrbitPose pose_;
  std::optional<OrbitGoal> goal_;
  std::optional<FitAnimation> fit_;
  std::optional<Drag> drag_;
  bool locked_ = false;
};

}  // namespace cw
