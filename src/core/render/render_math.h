// The 3D arithmetic the renderer and its callers share: column-major 4×4 matrices and the
// orbit camera's basis and matrices.
#pragma once

#include <array>

#include "core/common/math.h"
#include "core/solids/solid_mesh.h"

namespace cw {

using Vec3 = Vertex3;
// Column-major, as GL takes it: element (row r, column c) at [c * 4 + r].
using Mat4 = std::array<double, 16>;

Mat4 identityMatrix();
Mat4 translationMatrix(double x, double y, double z);
Mat4 rotationZMatrix(double angle);  // counter-clockwise seen from +z
Mat4 multiply(const Mat4& a, const Mat4& b);
// The point p mapped by m, divided by w.
Vec3 transformPoint(const Mat4& m, const Vec3& p);

// Named rather than operators: Vec3 is a std::array, whose operators lookup would not find
// from every namespace.
Vec3 add(const Vec3& a, const Vec3& b);
Vec3 subtract(const Vec3& a, const Vec3& b);
Vec3 scaled(const Vec3& a, double k);
double dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
double length(const Vec3& a);

// Where the camera stands: it orbits `target` at `dist` mm, turned by `yaw` about z and
// raised by `pitch` above the xy plane; z is the world's up.
struct OrbitPose {
  Vec3 target{0, 0, 0};
  double yaw = 0;
  double pitch = 0.95;
  double dist = 200;
  double fov = 35 * kPi / 180;  // vertical field of view
  bool ortho = true;            // axonometric (parallel) projection
};

struct CameraBasis {
  Vec3 back;   // from the target towards the eye
  Vec3 right;  // the screen's x
  Vec3 up;     // the screen's y
};

CameraBasis cameraBasis(const OrbitPose& pose);
Vec3 cameraEye(const OrbitPose& pose);
// Looking from the eye at the target, right-handed. Built from the basis rather than from a
// world up vector so a camera looking straight down is still defined.
Mat4 viewMatrix(const OrbitPose& pose);
// For a drawing `aspect` (width / height) wide: orthographic with half height
// dist·tan(fov/2) and depth ±20·dist about the eye, or perspective from 0.02·dist to
// 40·dist.
Mat4 projectionMatrix(const OrbitPose& pose, double aspect);

}  // namespace cw
