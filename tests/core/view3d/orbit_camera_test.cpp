// The orbit camera without a GPU: its pose and basis, the ray under the pointer against its
// own matrices, the fit glide on a fake clock, drags, the wheel, locking, stored views and
// canvases too small to use.
#include "core/view3d/orbit_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cw {
namespace {

// NaN and infinity stand for what a damaged file or a broken event could hand the camera. The
// tests feed them in as canvas sides, wheel steps and pose fields.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The centre is (400, 300) and the aspect 4:3. The height of 600 sets the scale of a pixel in the
// pan and fit numbers below.
const CanvasSize kCanvas{800, 600};

// The tolerance holds for each axis on its own, not for the distance between the points, so a
// failure shows which axis is off.
void expectNear(const Vec3& a, const Vec3& b, double tol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

// A usable pose needs more than finite numbers: with a distance or field of view of zero or less
// the eye and the projection have no meaning. Yaw and pitch may have either sign.
bool finitePose(const OrbitPose& p) {
  return std::isfinite(p.target[0]) && std::isfinite(p.target[1]) && std::isfinite(p.target[2]) &&
         std::isfinite(p.yaw) && std::isfinite(p.pitch) && std::isfinite(p.dist) && p.dist > 0 &&
         std::isfinite(p.fov) && p.fov > 0;
}

// Stops at the first NaN or infinite entry, since one is enough to spoil each point the matrix
// transforms.
bool finiteMatrix(const Mat4& m) {
  for (double x : m)
    if (!std::isfinite(x)) return false;
  return true;
}

// The distance from `p` to the line of `ray`.
double offRay(const PointerRay& ray, const Vec3& p) {
  // Takes from `w` its part along the ray, so what remains is perpendicular to it. This needs a
  // direction of unit length; with a longer one the part taken away would be too large.
  const Vec3 w = subtract(p, ray.origin);
  return length(subtract(w, scaled(ray.direction, dot(w, ray.direction))));
}

// Steps a camera at 60 frames a second until nothing glides (at most ten seconds).
void settle(OrbitCamera& camera) {
  // The clock starts at 0, so a fit made before this call must also have been started at time 0
  // for its glide to be timed properly. The limit of 600 steps keeps a camera that never comes to
  // rest from hanging the test.
  double now = 0;
  for (int i = 0; i < 600 && camera.gliding(); ++i) camera.step(now += 1.0 / 60, 1.0 / 60);
}

// The later tests count on these defaults: a distance of 200, a pitch of 0.95 and a yaw of 0 are
// their starting values, so a changed default also changes the expected numbers there.
TEST(OrbitCamera, DefaultLooksDownAtItsPitchFromTwoHundredMillimetres) {
  const OrbitCamera camera;
  const OrbitPose& p = camera.pose();
  EXPECT_EQ(p.target, (Vec3{0, 0, 0}));
  EXPECT_EQ(p.yaw, 0);
  EXPECT_EQ(p.pitch, 0.95);
  EXPECT_EQ(p.dist, 200);
  EXPECT_NEAR(p.fov, 0.6108652382, 1e-10);  // 35°
  EXPECT_TRUE(p.ortho);
  // cos 0.95 = 0.5816830895, sin 0.95 = 0.8134155048
  const CameraBasis b = camera.basis();
  // `back` points from the target to the eye. Times the distance of 200 it gives the eye below:
  // 200 · −0.58168 = −116.34 in y and 200 · 0.81342 = 162.68 in z.
  expectNear(b.back, {0, -0.5816830895, 0.8134155048}, 1e-9);
  expectNear(b.right, {1, 0, 0}, 1e-12);
  expectNear(b.up, {0, 0.8134155048, 0.5816830895}, 1e-9);
  expectNear(camera.eye(), {0, -116.3366179, 162.6831010}, 1e-6);
  // The view matrix puts the eye at the origin and the target straight ahead.
  expectNear(transformPoint(camera.view(), camera.eye()), {0, 0, 0}, 1e-9);
  // The camera looks along its own negative z axis, so a target 200 ahead lies at z = −200.
  expectNear(transformPoint(camera.view(), p.target), {0, 0, -200}, 1e-9);
}

// The expected axes follow back = (sin yaw · cos pitch, −cos yaw · cos pitch, sin pitch) and right
// = (cos yaw, sin yaw, 0). Right depends on the yaw alone, which is why it still exists when the
// camera looks straight down and `back` is parallel to the world's z axis.
TEST(OrbitCamera, BasisFollowsYawAndPitch) {
  struct Case {
    double yaw, pitch;
    Vec3 back, right, up;
  };
  const double c = 0.5816830895, s = 0.8134155048;  // of 0.95
  const std::vector<Case> cases = {
      {kPi / 2, 0.95, {c, 0, s}, {0, 1, 0}, {-s, 0, c}},
      {kPi, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {0, kPi / 2, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  // straight down: still defined
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << k.yaw << " pitch " << k.pitch);
    OrbitCamera camera;
    OrbitPose pose;
    pose.yaw = k.yaw;
    pose.pitch = k.pitch;
    camera.setPose(pose);
    const CameraBasis b = camera.basis();
    expectNear(b.back, k.back, 1e-9);
    expectNear(b.right, k.right, 1e-9);
    expectNear(b.up, k.up, 1e-9);
    // The tolerance is tighter than above because this compares the camera's own axes with each
    // other, not with constants rounded to ten digits.
    expectNear(cross(b.right, b.up), b.back, 1e-12);  // right-handed
  }
}

// At the canvas centre both projections must look straight along −back and through the target.
// Yaw, pitch and target are all away from their defaults, so a term left out of the ray would
// show.
TEST(OrbitCamera, RayThroughCanvasCentreHitsTheTarget) {
  for (bool ortho : {true, false}) {
    SCOPED_TRACE(ortho ? "axonometric" : "perspective");
    OrbitCamera camera;
    OrbitPose pose;
    pose.target = {12, -7, 3};
    pose.yaw = 0.7;
    pose.pitch = 0.4;
    pose.dist = 350;
    pose.ortho = ortho;
    camera.setPose(pose);
    const auto ray = camera.pointerRay(400, 300, kCanvas);
    // The ray is optional and is dereferenced from here on, so the test has to stop if there is
    // none.
    ASSERT_TRUE(ray);
    // Checked before `offRay`, whose result is a distance only for a unit direction.
    EXPECT_NEAR(length(ray->direction), 1, 1e-12);
    EXPECT_LT(offRay(*ray, pose.target), 1e-9);
    expectNear(ray->direction, scaled(camera.basis().back, -1), 1e-12);
    // In perspective all rays leave from the eye. Axonometric rays are parallel, so their origin
    // may lie anywhere along the line and is not pinned here.
    if (!ortho) expectNear(ray->origin, camera.eye(), 1e-9);
  }
}

// Every point along the ray under a canvas position is drawn at that position by the
// camera's own view and projection, in both projections and off the centre.
TEST(OrbitCamera, RayAgreesWithTheMatrices) {
  // An aspect of 16:9 and a height other than 600, so that width and height cannot be swapped, or
  // the usual canvas assumed, without a failure.
  const CanvasSize canvas{640, 360};
  struct Case {
    double px, py;
  };
  // Two opposite corners, where both coordinates reach their extremes, and two places inside that
  // are off the centre on both axes.
  const std::vector<Case> positions = {{0, 0}, {640, 360}, {100, 300}, {520, 40}};
  for (bool ortho : {true, false}) {
    OrbitCamera camera;
    OrbitPose pose;
    pose.target = {30, 40, -5};
    pose.yaw = -1.2;
    pose.pitch = 0.3;
    pose.dist = 120;
    pose.ortho = ortho;
    camera.setPose(pose);
    // The view is applied first, then the projection; the product in the other order would not map
    // world points to the canvas.
    const Mat4 clip = multiply(camera.projection(canvas.width / canvas.height), camera.view());
    for (const Case& c : positions) {
      SCOPED_TRACE(testing::Message()
                   << (ortho ? "axonometric " : "perspective ") << c.px << ", " << c.py);
      const auto ray = camera.pointerRay(c.px, c.py, canvas);
      ASSERT_TRUE(ray);
      // A ray with a wrong origin or direction could still cross the right pixel at one depth, but
      // not at three. The middle value equals the orbit distance.
      for (double along : {10.0, 120.0, 400.0}) {
        const Vec3 ndc = transformPoint(clip, add(ray->origin, scaled(ray->direction, along)));
        // Canvas x from 0 to the width becomes −1 to 1, and y is flipped because canvas rows count
        // downwards. The position (100, 300) gives 200 / 640 − 1 = −0.6875 and 1 − 600 / 360 =
        // −0.6667.
        EXPECT_NEAR(ndc[0], 2 * c.px / canvas.width - 1, 1e-9);
        EXPECT_NEAR(ndc[1], 1 - 2 * c.py / canvas.height, 1e-9);
      }
    }
  }
}

TEST(OrbitCamera, FitGlidesInFourHundredTwentyMillisecondsAndLands) {
  OrbitCamera camera;
  const Vec3 centre{10, 20, 0};
  // A start other than 0 shows that the glide is measured from the time handed to `fit`, not from
  // the clock's zero.
  const double start = 5;
  camera.fit(centre, 50, true, start, kCanvas);
  // 50 · 1.15 / tan(17.5°)
  const double fitted = 182.3667011;
  ASSERT_TRUE(camera.fitAnimation());
  struct Case {
    double at;     // seconds after the fit
    double eased;  // 1 − (1 − t)³
  };
  // A quarter of 0.42 s is t = 0.25, so 1 − 0.75³ = 0.578125; at half time 1 − 0.5³ = 0.875.
  const std::vector<Case> cases = {{0, 0}, {0.105, 0.578125}, {0.21, 0.875}, {0.42, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // The clock jumps by up to 0.21 s while the frame length stays at 1/60, so the expected poses
    // hold only if the fit follows the clock and not the sum of frame lengths.
    camera.step(start + c.at, 1.0 / 60);
    expectNear(camera.pose().target, scaled(centre, c.eased), 1e-6);
    // At half time the distance is 200 − 17.6333 · 0.875 = 184.5709.
    EXPECT_NEAR(camera.pose().dist, 200 + (fitted - 200) * c.eased, 1e-6);
  }
  // The step that reaches 0.42 s also ends the glide; no further frame is needed to clear it.
  EXPECT_FALSE(camera.fitAnimation());
  EXPECT_FALSE(camera.gliding());
  EXPECT_EQ(camera.pose().target, centre);
  EXPECT_NEAR(camera.pose().dist, fitted, 1e-6);
}

TEST(OrbitCamera, FitDistanceFollowsTheArea) {
  struct Case {
    const char* name;
    double radius;
    CanvasSize canvas;
    std::optional<CanvasSize> area;
    double dist;  // radius · 1.15 / tan(17.5°) / share
  };
  // The divisor is tan 17.5°, half of the 35° field of view. A radius of 50 then gives 182.37
  // before the share is applied.
  const double base = 1.15 / 0.3152987889;
  // The share in each row is the shorter side of the area, or of the canvas when there is no area,
  // over the canvas height: 300 / 600 = 0.5 for the tall canvas, min(400, 300) / 600 = 0.5 for the
  // first crop and 150 / 600 = 0.25 for the narrow one. The last row would come to 0.036, which is
  // raised to 1.
  const std::vector<Case> cases = {
      {"wide canvas", 50, {800, 600}, std::nullopt, 50 * base},
      {"tall canvas: the width limits", 50, {300, 600}, std::nullopt, 50 * base / 0.5},
      {"crop of half the height", 50, {800, 600}, CanvasSize{400, 300}, 50 * base / 0.5},
      {"narrow crop", 50, {800, 600}, CanvasSize{150, 600}, 50 * base / 0.25},
      {"tiny part: at least 1 mm", 0.01, {800, 600}, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitCamera camera;
    // Without animation the pose is set within the call, so it can be read with no step in
    // between.
    camera.fit({0, 0, 0}, c.radius, false, 0, c.canvas, c.area);
    EXPECT_NEAR(camera.pose().dist, c.dist, 1e-6);
    EXPECT_FALSE(camera.gliding());
  }
}

TEST(OrbitCamera, FitCancelsTheOrbitGoal) {
  OrbitCamera camera;
  camera.pointerDown(DragKind::Orbit, 100, 100);
  ASSERT_TRUE(camera.pointerMove(200, 100, kCanvas));
  ASSERT_TRUE(camera.goal());
  camera.fit({1, 2, 3}, 10, true, 0, kCanvas);
  EXPECT_FALSE(camera.goal());
  settle(camera);
  // No step ran between the drag and the fit, so the yaw is still exactly 0. Had the goal
  // survived, settling would have turned the camera by −0.8.
  EXPECT_EQ(camera.pose().yaw, 0);
  EXPECT_EQ(camera.pose().target, (Vec3{1, 2, 3}));
}

TEST(OrbitCamera, PitchNeverPassesItsLimitHoweverFarOneDrags) {
  struct Case {
    double dy;  // pixels, in steps of 50
    double pitch;
  };
  // A pixel turns the camera by 0.008 rad: 50 pixels are 0.4 and 100 are 0.8. The 5000-pixel drags
  // would be 40 rad without the limit.
  const std::vector<Case> cases = {
      {5000, kMaxPitch}, {-5000, -kMaxPitch}, {50, 0.95 + 0.4}, {-100, 0.95 - 0.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    OrbitCamera camera;
    camera.pointerDown(DragKind::Orbit, 400, 300);
    const int steps = static_cast<int>(std::fabs(c.dy) / 50);
    const double stepY = c.dy > 0 ? 50 : -50;
    // The camera is given absolute positions, so each move lies 50 pixels further from the press
    // than the one before.
    for (int i = 1; i <= steps; ++i) camera.pointerMove(400, 300 + i * stepY, kCanvas);
    ASSERT_TRUE(camera.goal());
    // The goal itself must be limited, not just the pose. A goal beyond the limit could never be
    // reached, and the camera would go on gliding.
    EXPECT_NEAR(camera.goal()->pitch, c.pitch, 1e-12);
    double now = 0;
    for (int i = 0; i < 600 && camera.gliding(); ++i) {
      camera.step(now += 1.0 / 60, 1.0 / 60);
      // Checked on each frame, so that easing towards the limit cannot overshoot it for a moment
      // and come back.
      EXPECT_LE(std::fabs(camera.pose().pitch), kMaxPitch);
    }
    EXPECT_FALSE(camera.gliding());
    EXPECT_NEAR(camera.pose().pitch, c.pitch, 1e-12);
    EXPECT_TRUE(camera.pointerUp());
  }
}

TEST(OrbitCamera, DragsMoveTheGoalAndTheCameraEasesToIt) {
  OrbitCamera camera;
  // Within four pixels of the press nothing happens, and letting go is a click.
  camera.pointerDown(DragKind::Orbit, 100, 100);
  // (103, 102) is √13 ≈ 3.6 pixels from the press, and the next position exactly 4. The limit
  // itself still counts as no drag.
  EXPECT_FALSE(camera.pointerMove(103, 102, kCanvas));
  EXPECT_FALSE(camera.pointerMove(104, 100, kCanvas));
  EXPECT_FALSE(camera.goal());
  EXPECT_FALSE(camera.pointerUp());

  // Past them, every pixel from the press counts.
  camera.pointerDown(DragKind::Orbit, 100, 100);
  EXPECT_TRUE(camera.pointerMove(110, 100, kCanvas));
  EXPECT_TRUE(camera.pointerMove(150, 100, kCanvas));
  ASSERT_TRUE(camera.goal());
  // 50 pixels at 0.008 rad each, negative for a drag to the right. The pixels spent on passing the
  // limit are included.
  EXPECT_NEAR(camera.goal()->yaw, -0.4, 1e-12);
  // One frame at 60 Hz closes half the gap.
  camera.step(0, 1.0 / 60);
  EXPECT_NEAR(camera.pose().yaw, -0.2, 1e-12);
  // True tells the caller this was a drag and not a click. The goal outlives the release, so the
  // camera goes on easing while it settles.
  EXPECT_TRUE(camera.pointerUp());
  settle(camera);
  EXPECT_FALSE(camera.goal());
  EXPECT_EQ(camera.pose().yaw, -0.4);  // snapped exactly

  // A pan moves the target along the screen's axes, a pixel being the world length of one
  // pixel at the target.
  OrbitCamera panned;
  // 2 · dist · tan(fov / 2) is the height seen at the target, 126.12, and over 600 rows that makes
  // 0.2102 per pixel.
  const double perPixel = 2 * 200 * 0.3152987889 / 600;
  const CameraBasis b = panned.basis();
  panned.pointerDown(DragKind::Pan, 400, 300);
  EXPECT_TRUE(panned.pointerMove(430, 260, kCanvas));
  // The pointer went 30 right and 40 up, as canvas y falls upwards. The target moves the opposite
  // way on both axes, so the scene follows the pointer.
  const Vec3 expected = add(scaled(b.right, -30 * perPixel), scaled(b.up, -40 * perPixel));
  ASSERT_TRUE(panned.goal());
  expectNear(panned.goal()->target, expected, 1e-8);
  EXPECT_EQ(panned.goal()->yaw, 0);
  EXPECT_EQ(panned.goal()->pitch, 0.95);
  settle(panned);
  expectNear(panned.pose().target, expected, 1e-8);
}

TEST(OrbitCamera, PressCancelsTheFitGlide) {
  OrbitCamera camera;
  camera.fit({5, 0, 0}, 10, true, 0, kCanvas);
  camera.step(0.1, 0.1);
  const OrbitPose during = camera.pose();
  // The press alone has to stop the glide, before any move; otherwise the fit would pull the
  // camera away from under a held pointer.
  camera.pointerDown(DragKind::Orbit, 0, 0);
  EXPECT_FALSE(camera.fitAnimation());
  // At 1 s the glide would long have landed, so a fit that was still alive would show up here as a
  // changed pose.
  camera.step(1, 0.1);
  EXPECT_EQ(camera.pose().target, during.target);
  EXPECT_EQ(camera.pose().dist, during.dist);
}

TEST(OrbitCamera, WheelZoomIsClampedToItsRange) {
  struct Case {
    double dist, deltaY;
    bool ctrl;
    double expected;
  };
  // The distance is multiplied by exp(0.0015 · deltaY), or by exp(0.01 · deltaY) with ctrl, and
  // then held between 1 and 100000. So 100 gives 200 · e^0.15 ≈ 232.4, and 99000 · e^0.5 ≈ 163000
  // is cut to 100000. For 1e308 the exponential overflows to infinity and must still end at the
  // upper limit.
  const std::vector<Case> cases = {
      {200, 100, false, 200 * std::exp(0.15)},
      {200, -100, true, 200 * std::exp(-1.0)},
      {200, 1e6, false, 100000},
      {200, -1e6, true, 1},
      {200, 1e308, false, 100000},
      {99000, 50, true, 100000},
      {1.2, -400, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dist << " by " << c.deltaY);
    OrbitCamera camera;
    OrbitPose pose;
    pose.dist = c.dist;
    camera.setPose(pose);
    camera.wheel(c.deltaY, c.ctrl, kCanvas);
    // The tolerance is relative, as the expected distances run from 1 to 100000.
    EXPECT_NEAR(camera.pose().dist, c.expected, 1e-9 * c.expected);
    EXPECT_EQ(camera.pose().target, (Vec3{0, 0, 0}));  // about the target
  }
  OrbitCamera gliding;
  gliding.fit({9, 9, 9}, 10, true, 0, kCanvas);
  EXPECT_TRUE(gliding.wheel(10, false, kCanvas));
  EXPECT_FALSE(gliding.fitAnimation());
  // A NaN step is refused outright: it would pass through the exponential into the distance, and
  // no later zoom could bring that back.
  EXPECT_FALSE(gliding.wheel(kNaN, false, kCanvas));
  EXPECT_TRUE(finitePose(gliding.pose()));
}

TEST(OrbitCamera, LockedCameraIgnoresFitDragAndZoom) {
  OrbitCamera camera;
  camera.pointerDown(DragKind::Orbit, 0, 0);
  camera.pointerMove(100, 0, kCanvas);
  camera.fit({1, 1, 1}, 5, true, 0, kCanvas);
  ASSERT_TRUE(camera.gliding());
  camera.setLocked(true);
  EXPECT_FALSE(camera.gliding());  // locking cancels both glides
  const OrbitPose before = camera.pose();

  // Not animated, so without the lock it would move the camera within this call.
  camera.fit({50, 50, 0}, 80, false, 1, kCanvas);
  camera.pointerDown(DragKind::Orbit, 0, 0);
  EXPECT_FALSE(camera.pointerMove(300, 300, kCanvas));
  camera.pointerDown(DragKind::Pan, 0, 0);
  EXPECT_FALSE(camera.pointerMove(300, 300, kCanvas));
  EXPECT_FALSE(camera.wheel(200, true, kCanvas));
  settle(camera);
  EXPECT_EQ(camera.pose().target, before.target);
  EXPECT_EQ(camera.pose().yaw, before.yaw);
  EXPECT_EQ(camera.pose().pitch, before.pitch);
  EXPECT_EQ(camera.pose().dist, before.dist);

  camera.setLocked(false);
  // The same fit as the refused one, with only the lock changed, so the lock alone must have held
  // it back.
  camera.fit({50, 50, 0}, 80, false, 1, kCanvas);
  EXPECT_EQ(camera.pose().target, (Vec3{50, 50, 0}));
}

TEST(OrbitCamera, TinyStageDoesNothing) {
  // One side of a single pixel is enough to make a canvas unusable, whatever the other is, and a
  // NaN side counts as unusable too.
  for (const CanvasSize stage : {CanvasSize{1, 1}, CanvasSize{0, 0}, CanvasSize{800, 1},
                                 CanvasSize{1, 600}, CanvasSize{kNaN, 600}}) {
    SCOPED_TRACE(testing::Message() << stage.width << " x " << stage.height);
    OrbitCamera camera;
    const OrbitPose before = camera.pose();
    // The jump and the glide are tried in turn, as either could move the camera on its own.
    camera.fit({3, 4, 5}, 20, false, 0, stage);
    camera.fit({3, 4, 5}, 20, true, 0, stage);
    EXPECT_FALSE(camera.gliding());
    EXPECT_FALSE(camera.pointerRay(0.5, 0.5, stage));
    EXPECT_FALSE(camera.wheel(100, false, stage));
    camera.pointerDown(DragKind::Pan, 0, 0);
    EXPECT_FALSE(camera.pointerMove(50, 50, stage));
    EXPECT_EQ(camera.pose().target, before.target);
    EXPECT_EQ(camera.pose().dist, before.dist);
  }
  // A crop of no height within a sound canvas frames nothing either.
  OrbitCamera camera;
  // The crop has to be checked apart from the canvas: its share of the height would be 0, and
  // dividing by that gives an infinite distance.
  camera.fit({3, 4, 5}, 20, false, 0, kCanvas, CanvasSize{100, 0});
  EXPECT_EQ(camera.pose().dist, 200);
}

// A stored view is either restored, with pitch, yaw and a short distance brought into range, or
// refused as a whole with the pose left alone. A finite distance can be refused as well: 1e308 is
// not cut to the upper limit, while 0.25 is raised to 1.
TEST(OrbitCamera, StoredViewsGiveAFiniteCamera) {
  struct Case {
    const char* name;
    OrbitView stored;
    bool restored;
    double pitch, dist;  // when restored
  };
  const std::vector<Case> cases = {
      {"sound", {{1, 2, 3}, 0.5, -0.3, 150}, true, -0.3, 150},
      {"pitch past the pole", {{0, 0, 0}, 0, 10, 150}, true, kMaxPitch, 150},
      {"pitch past the other pole", {{0, 0, 0}, 0, -10, 150}, true, -kMaxPitch, 150},
      {"distance under a millimetre", {{0, 0, 0}, 0, 0.5, 0.25}, true, 0.5, 1},
      {"huge yaw", {{0, 0, 0}, 1e300, 0.5, 150}, true, 0.5, 150},
      {"distance 1e308", {{0, 0, 0}, 0, 0.5, 1e308}, false, 0, 0},
      {"distance zero", {{0, 0, 0}, 0, 0.5, 0}, false, 0, 0},
      {"negative distance", {{0, 0, 0}, 0, 0.5, -40}, false, 0, 0},
      {"NaN yaw", {{0, 0, 0}, kNaN, 0.5, 150}, false, 0, 0},
      {"NaN pitch", {{0, 0, 0}, 0, kNaN, 150}, false, 0, 0},
      {"infinite distance", {{0, 0, 0}, 0, 0.5, kInf}, false, 0, 0},
      {"NaN target", {{kNaN, 0, 0}, 0, 0.5, 150}, false, 0, 0},
      {"target out of reach", {{0, 1e300, 0}, 0, 0.5, 150}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitCamera camera;
    EXPECT_EQ(camera.restoreStoredView(c.stored), c.restored);
    const OrbitPose& p = camera.pose();
    EXPECT_TRUE(finitePose(p));
    EXPECT_TRUE(finiteMatrix(camera.view()));
    EXPECT_TRUE(finiteMatrix(camera.projection(4.0 / 3)));
    EXPECT_LE(std::fabs(p.pitch), kMaxPitch);
    if (c.restored) {
      EXPECT_EQ(p.target, c.stored.t);
      EXPECT_EQ(p.pitch, c.pitch);
      EXPECT_EQ(p.dist, c.dist);
      // No exact yaw is expected. At 1e300 neighbouring doubles lie far more than a turn apart, so
      // the stored angle says nothing; it just has to come back small enough to compute with.
      EXPECT_LE(std::fabs(p.yaw), 1e6);
    } else {
      EXPECT_EQ(p.dist, 200);  // untouched, for the caller to fit
      EXPECT_EQ(p.pitch, 0.95);
    }
  }
}

TEST(OrbitCamera, StoredViewRoundTripsAndAbsurdPosesKeepAFieldOfView) {
  OrbitCamera camera;
  // All values lie within the camera's limits, so nothing is adjusted and the round trip can be
  // compared exactly.
  const OrbitView stored{{4, -5, 6}, 2.5, 1.1, 420};
  ASSERT_TRUE(camera.restoreStoredView(stored));
  EXPECT_EQ(camera.storedView(), stored);

  // The 4.0 is finite and positive but more than π. Half of it has a negative tangent, which would
  // turn a perspective picture inside out.
  for (double fov : {0.0, -1.0, kNaN, kInf, 4.0}) {
    SCOPED_TRACE(fov);
    OrbitCamera c;
    OrbitPose pose;
    pose.fov = fov;
    // Distance and target are spoilt together with the field of view. Unlike a stored view, which
    // is refused, a pose set directly is repaired field by field and must come out usable.
    pose.dist = kNaN;
    pose.target = {kInf, 0, 0};
    c.setPose(pose);
    EXPECT_TRUE(finitePose(c.pose()));
    EXPECT_GT(c.pose().fov, 0);
    EXPECT_TRUE(finiteMatrix(c.projection(1.5)));
  }
}

}  // namespace
}  // namespace cw
