// What the renderer works out before anything reaches the GPU: the vertex data of meshes and
// decorations, the belt bend against the belt's own path, the backing store's size, the
// camera's matrices, the entry point table and the 3D palette.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/render/belt_bend.h"
#include "core/render/frame_size.h"
#include "core/render/gl_functions.h"
#include "core/render/mesh_buffers.h"
#include "core/render/render_colours.h"
#include "core/render/render_math.h"

namespace cw {
namespace {

Vec3 vertexAt(const std::vector<float>& data, int stride, std::size_t k, int offset = 0) {
  const std::size_t i = k * stride + offset;
  return {data[i], data[i + 1], data[i + 2]};
}

void expectNear(const Vec3& a, const Vec3& b, double tol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

TEST(FaceVertices, ExpandEveryTriangleWithItsOutwardUnitNormal) {
  // A tetrahedron, counter-clockwise from outside, a degenerate triangle (three points on a
  // line) and one naming a vertex the mesh does not have.
  SolidMesh mesh;
  mesh.positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {4, 0, 0}};
  mesh.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 1, 4}, {0, 1, 9}};
  const std::vector<float> v = faceVertices(mesh);
  ASSERT_EQ(v.size(), 5u * 3 * kFaceStride);
  const double s = 1 / std::sqrt(3.0);
  const Vec3 expected[] = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {s, s, s}, {0, 0, 0}};
  for (std::size_t t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::size_t k = t * 3 + corner;
      expectNear(vertexAt(v, kFaceStride, k), mesh.positions[mesh.triangles[t][corner]], 0);
      expectNear(vertexAt(v, kFaceStride, k, 3), expected[t], 1e-7);
    }
  }
}

TEST(LineVertices, SegmentsAlongEveryEdgeAndTheClosingOneOfClosedEdges) {
  SolidMesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
  struct Case {
    SolidEdge edge;
    std::vector<std::pair<int, int>> segments;
  };
  const Case cases[] = {
      {{{0, 1, 2}, false}, {{0, 1}, {1, 2}}},
      {{{0, 1, 2, 3}, true}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
      {{{3, 4}, true}, {{3, 4}}},  // two points close on themselves: one segment, not two
      {{{4}, false}, {}},
      {{{0, 7, 1}, false}, {}},  // a vertex the mesh does not have breaks both segments
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.edge.ids));
    mesh.edges = {c.edge};
    const std::vector<float> v = lineVertices(mesh);
    ASSERT_EQ(v.size(), c.segments.size() * 2 * kLineStride);
    for (std::size_t k = 0; k < c.segments.size(); ++k) {
      expectNear(vertexAt(v, kLineStride, 2 * k), mesh.positions[c.segments[k].first], 0);
      expectNear(vertexAt(v, kLineStride, 2 * k + 1), mesh.positions[c.segments[k].second], 0);
    }
  }
}

TEST(DecorGeometry, PolylinesCarryTheirRunningLengthAndTrianglesNone) {
  DecorGeometry decor;
  addPolyline(decor, {{0, 0, 1}, {3, 4, 1}, {3, 0, 1}}, true);
  addPolyline(decor, {{0, 0, 0}, {0, 2, 0}}, false);
  decor.tris = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}};  // the last, incomplete, is left out
  const std::vector<float> lines = decorLineVertices(decor);
  const double lens[] = {0, 5, 5, 9, 9, 12, 0, 2};
  ASSERT_EQ(lines.size(), 8u * kDecorStride);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(lines[k * kDecorStride + 3], lens[k]) << k;
  expectNear(vertexAt(lines, kDecorStride, 5), {0, 0, 1}, 0);
  const std::vector<float> tris = decorTriangleVertices(decor);
  ASSERT_EQ(tris.size(), 3u * kDecorStride);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(tris[k * kDecorStride + 3], 0);
}

// An HTD 5M belt on 24 and 16 teeth, 60 mm apart.
BeltBend testBend(double s0) {
  const double p = 5;
  BeltBend bend;
  bend.path = chainPath(24 * p / (2 * kPi), 16 * p / (2 * kPi), 24, 16, p, 60);
  bend.s0 = s0;
  return bend;
}

TEST(BeltBend, PointsFollowThePathAndStandOffItTowardsTheWheels) {
  const BeltBend bend = testBend(-3.25);  // taken into [0, total)
  const ChainPath& path = bend.path;
  EXPECT_NEAR(bend.start(), path.total - 3.25, 1e-12);
  // Samples in every stretch of the loop: wheel A, the run to B, wheel B, the run back.
  const double wA = path.WA, l = path.L, wB = path.WB;
  for (double s : {0.4 * wA, wA + 0.5 * l, wA + l + 0.3 * wB, wA + l + wB + 0.6 * l}) {
    SCOPED_TRACE(s);
    const double x = (s - bend.start()) * path.p;
    const PathPoint on = path.pos(s);
    const Vec3 pitchPoint = bendPoint(bend, {x, 0, 1.5});
    expectNear(pitchPoint, {on.at.x, on.at.y, 1.5}, 1e-9);
    // y = 2 stands 2 mm off the path, square to it, on the side of the wheels (where a
    // belt's teeth stand): nearer a wheel's centre on it, nearer the centre line on a run.
    const Vec3 in = bendPoint(bend, {x, 2, -1});
    const double offX = in[0] - on.at.x, offY = in[1] - on.at.y;
    EXPECT_NEAR(std::hypot(offX, offY), 2, 1e-9);
    EXPECT_NEAR(offX * on.direction.x + offY * on.direction.y, 0, 1e-9);
    EXPECT_NEAR(in[2], -1, 0);
    if (s < wA) {
      EXPECT_NEAR(std::hypot(in[0], in[1]), path.RA - 2, 1e-9);
    } else if (s >= wA + l && s < wA + l + wB) {
      EXPECT_NEAR(std::hypot(in[0] - path.d, in[1]), path.RB - 2, 1e-9);
    } else {
      EXPECT_LT(std::abs(in[1]), std::abs(on.at.y));
    }
    // Normals turn with the path: along the belt becomes its direction, across it inward.
    expectNear(bendNormal(bend, {x, 0, 0}, {1, 0, 0}), {on.direction.x, on.direction.y, 0}, 1e-9);
    expectNear(bendNormal(bend, {x, 0, 0}, {0, 1, 0}), {offX / 2, offY / 2, 0}, 1e-9);
    expectNear(bendNormal(bend, {x, 0, 0}, {0, 0, 1}), {0, 0, 1}, 0);
  }
}

TEST(BeltBend, APathThatCannotCarryAStripLeavesItStraight) {
  BeltBend bend;
  EXPECT_FALSE(bend.valid());
  expectNear(bendPoint(bend, {3, 2, 1}), {3, 2, 1}, 0);
  expectNear(bendNormal(bend, {3, 2, 1}, {0, 1, 0}), {0, 1, 0}, 0);
}

TEST(FrameSize, TheDevicePixelRatioIsCappedAtTwo) {
  struct Case {
    SurfaceLayout layout;
    DevicePixels current;
    std::optional<DevicePixels> fixed;
    DevicePixels draw, backing;
  };
  const Case cases[] = {
      {{50, 30, 1}, {}, {}, {50, 30}, {50, 30}},
      {{50, 30, 1.5}, {}, {}, {75, 45}, {75, 45}},
      {{50, 30, 3}, {}, {}, {100, 60}, {100, 60}},
      {{50.25, 30.25, 2}, {}, {}, {101, 61}, {101, 61}},  // halves round up
      {{0, 0, 2}, {}, {}, {1, 1}, {1, 1}},
      {{50, 30, std::nan("")}, {}, {}, {50, 30}, {50, 30}},
      {{50, 30, 3}, {}, DevicePixels{640, 480}, {640, 480}, {640, 480}},
      {{50, 30, 1}, {120, 20}, {}, {50, 30}, {50, 30}},         // not shared: shrinks
      {{50, 30, 1, true}, {120, 20}, {}, {50, 30}, {120, 30}},  // shared: only grows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.layout.cssWidth << "x" << c.layout.cssHeight << " @"
                                      << c.layout.devicePixelRatio);
    const FrameSize size = frameSize(c.layout, c.current, c.fixed);
    EXPECT_EQ(size.draw, c.draw);
    EXPECT_EQ(size.backing, c.backing);
  }
}

TEST(OrbitCamera, ViewAndProjectionPutTheTargetInTheMiddleAndTheFieldOfViewAtTheEdges) {
  for (bool ortho : {true, false}) {
    for (double pitch : {0.95, kPi / 2, -0.4}) {
      SCOPED_TRACE(::testing::Message() << "ortho " << ortho << " pitch " << pitch);
      OrbitPose pose;
      pose.target = {10, -20, 5};
      pose.yaw = 0.7;
      pose.pitch = pitch;
      pose.dist = 150;
      pose.ortho = ortho;
      const CameraBasis b = cameraBasis(pose);
      EXPECT_NEAR(length(b.back), 1, 1e-12);
      EXPECT_NEAR(dot(b.back, b.right), 0, 1e-12);
      EXPECT_NEAR(dot(b.back, b.up), 0, 1e-12);
      expectNear(cross(b.right, b.up), b.back, 1e-12);  // right-handed
      const Mat4 view = viewMatrix(pose);
      expectNear(transformPoint(view, cameraEye(pose)), {0, 0, 0}, 1e-9);
      expectNear(transformPoint(view, pose.target), {0, 0, -150}, 1e-9);
      const double aspect = 1.6;
      const Mat4 clip = multiply(projectionMatrix(pose, aspect), view);
      expectNear(transformPoint(clip, pose.target), {0, 0, transformPoint(clip, pose.target)[2]},
                 1e-9);
      // At the target's depth the view is 2·dist·tan(fov/2) high and `aspect` times as wide.
      const double k = pose.dist * std::tan(pose.fov / 2);
      const Vec3 top = add(pose.target, scaled(b.up, k));
      const Vec3 side = add(pose.target, scaled(b.right, k * aspect));
      EXPECT_NEAR(transformPoint(clip, top)[1], 1, 1e-9);
      EXPECT_NEAR(transformPoint(clip, side)[0], 1, 1e-9);
      const double depth = transformPoint(clip, pose.target)[2];
      EXPECT_GT(depth, -1);
      EXPECT_LT(depth, 1);
      // Nearer the eye is nearer in depth.
      EXPECT_LT(transformPoint(clip, add(pose.target, scaled(b.back, 10)))[2], depth);
    }
  }
}

TEST(OrbitCamera, ModelMatricesCompose) {
  const Mat4 m = multiply(translationMatrix(5, 0, 1), rotationZMatrix(kPi / 2));
  expectNear(transformPoint(m, {2, 0, 0}), {5, 2, 1}, 1e-12);
  expectNear(transformPoint(identityMatrix(), {1, 2, 3}), {1, 2, 3}, 0);
}

TEST(GlFunctions, TheLoaderIsAskedForEveryEntryPointByName) {
  std::set<std::string> asked;
  static void (*const dummy)() = [] {};
  const GlFunctions some = loadGlFunctions([&](const char* name) -> GlProc {
    asked.insert(name);
    return std::string(name) == "glPolygonOffset" ? nullptr : dummy;
  });
  EXPECT_GT(asked.size(), 30u);
  EXPECT_TRUE(asked.count("glCreateShader"));
  EXPECT_TRUE(asked.count("glUniformMatrix4fv"));
  EXPECT_EQ(some.missing(), std::vector<std::string>{"glPolygonOffset"});
  EXPECT_EQ(loadGlFunctions({}).missing().size(), asked.size());
}

TEST(SolidColours, TheLightThemesSolidsAreMoreSeeThroughThanItsBodies) {
  for (Theme theme : {Theme::Light, Theme::Blueprint, Theme::Dark}) {
    SCOPED_TRACE(static_cast<int>(theme));
    const ThemeColours& t = themeColours(theme);
    const SolidColours c = solidColours(theme);
    EXPECT_DOUBLE_EQ(c.fill.a, theme == Theme::Light ? 0.35 : t.gearFill.a);
    EXPECT_DOUBLE_EQ(c.fill.r, t.gearFill.r);
    EXPECT_EQ(c.selected, t.gearSelected);
    EXPECT_EQ(c.stroke, t.stroke);
    EXPECT_DOUBLE_EQ(c.grid.a, 0.2);
    EXPECT_DOUBLE_EQ(c.accent.a, 0.85);
    EXPECT_DOUBLE_EQ(c.belt.a, 0.55);
    EXPECT_DOUBLE_EQ(c.belt.g, t.belt.g);
  }
}

}  // namespace
}  // namespace cw
