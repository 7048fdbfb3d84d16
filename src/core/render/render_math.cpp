// Matrices and the orbit camera.
#include "core/render/render_math.h"

#include <cmath>

namespace cw {

// Matrices are stored column by column, as GL expects: row r of column c is at c * 4 + r, so a
// translation sits at 12 to 14.
Mat4 identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 translationMatrix(double x, double y, double z) {
  Mat4 m = identityMatrix();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

// A positive angle turns x towards y: at a quarter turn (1, 0, 0) becomes (0, 1, 0).
Mat4 rotationZMatrix(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  Mat4 m = identityMatrix();
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return m;
}

// The product applies b first and then a, so the order of the arguments matters.
Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  return m;
}

Vec3 transformPoint(const Mat4& m, const Vec3& p) {
  double out[4];
  for (int r = 0; r < 4; ++r) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  // Affine matrices give w = 1; a perspective one gives the depth in front of the eye. A point
  // with w = 0 is left undivided.
  const double w = out[3] != 0 ? out[3] : 1;
  return {out[0] / w, out[1] / w, out[2] / w};
}

Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 subtract(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 scaled(const Vec3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

// At yaw 0 and pitch 0 the vectors are (0, −1, 0), (1, 0, 0) and (0, 0, 1). They stay unit length
// and mutually perpendicular for all angles, and the view matrix depends on that. The second
// ignores pitch, so it stays defined when looking straight down.
CameraBasis cameraBasis(const OrbitPose& pose) {
  const double cy = std::cos(pose.yaw), sy = std::sin(pose.yaw);
  const double cp = std::cos(pose.pitch), sp = std::sin(pose.pitch);
  return {{cp * sy, -cp * cy, sp}, {cy, sy, 0}, {-sp * sy, sp * cy, cp}};
}

Vec3 cameraEye(const OrbitPose& pose) {
  return add(pose.target, scaled(cameraBasis(pose).back, pose.dist));
}

Mat4 viewMatrix(const OrbitPose& pose) {
  const CameraBasis b = cameraBasis(pose);
  const Vec3 eye = cameraEye(pose);
  Mat4 m = identityMatrix();
  const Vec3* rows[3] = {&b.right, &b.up, &b.back};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[c * 4 + r] = (*rows[r])[c];
    // Because the axes are orthonormal, writing them as rows inverts the camera's rotation; this
    // term then moves the eye to the origin.
    m[12 + r] = -dot(*rows[r], eye);
  }
  return m;
}

Mat4 projectionMatrix(const OrbitPose& pose, double aspect) {
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  const double t = std::tan(pose.fov / 2);
  Mat4 m{};
  if (pose.ortho) {
    // Half the visible height at the target's distance, the same as in perspective, so switching
    // projection keeps the target's size on screen.
    const double k = pose.dist * t;
    // The near plane lies behind the eye, so solids between the camera and the viewer's back are
    // not clipped when zoomed in.
    const double n = -20 * pose.dist, f = 20 * pose.dist;
    m[0] = 1 / (k * aspect);
    m[5] = 1 / k;
    m[10] = -2 / (f - n);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
  } else {
    // Both planes scale with the distance, which holds far/near at 2000 and so the relative depth
    // precision at every zoom.
    const double n = 0.02 * pose.dist, f = 40 * pose.dist;
    m[0] = 1 / (t * aspect);
    m[5] = 1 / t;
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
  }
  return m;
}

}  // namespace cw
