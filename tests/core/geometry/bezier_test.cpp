// Straight segments, reversal, transforms, straightness and circle arcs.
#include "core/geometry/bezier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cw {
namespace {

// Checks the Bézier helpers that outlines are built from: straight segments and the test for
// straightness, chain reversal, transforms, and circle arcs made of cubic pieces. This helper sums
// signed triangles from the origin over sampled points, so its result is an enclosed area just for
// closed chains, positive when they turn counterclockwise.
double signedArea(const std::vector<Bezier>& chain) {
  // Shoelace over a dense polyline: sign tells the turning direction.
  double area = 0;
  for (const Bezier& b : chain) {
    for (int k = 0; k < 64; ++k) {
      const Point p = bezierPoint(b, k / 64.0), q = bezierPoint(b, (k + 1) / 64.0);
      area += cross(p, q) / 2;
    }
  }
  return area;
}

TEST(Straightness, ControlsAtThirdsAreStraightAndSmallOffsetsAreNot) {
  const Bezier thirds = straightSegment({0, 0}, {1, 0});
  EXPECT_TRUE(isStraight(thirds));
  EXPECT_TRUE(isStraight(straightSegment({3, -2}, {-7, 11})));
  Bezier bent = thirds;
  bent.p1.y += 1e-6;
  EXPECT_FALSE(isStraight(bent));
  Bezier overshoot = thirds;
  overshoot.p2 = {1.5, 0};  // on the line but beyond the end: the curve doubles back
  EXPECT_FALSE(isStraight(overshoot));
  // Four equal points count as straight, but a control point off coinciding ends makes a small
  // loop and does not.
  EXPECT_TRUE(isStraight(Bezier{{2, 2}, {2, 2}, {2, 2}, {2, 2}}));
  EXPECT_FALSE(isStraight(Bezier{{2, 2}, {2, 2.001}, {2, 2}, {2, 2}}));
}

TEST(Chains, ReversalAndTransformsKeepTheChainConnected) {
  std::vector<Bezier> chain = cubicArc(5, 0, 3);
  std::vector<Bezier> back = reversedChain(chain);
  ASSERT_EQ(back.size(), chain.size());
  EXPECT_EQ(back.front().p0, chain.back().p3);
  EXPECT_EQ(back.back().p3, chain.front().p0);
  // Reversal must swap the control points as well as the ends, or the curve would change shape.
  EXPECT_EQ(back.front().p1, chain.back().p2);

  // The rotation acts first: (1, 0) turns to (0, 1) and then moves to (1, 3).
  const Transform t = Transform::translation(1, 2).after(Transform::rotation(kPi / 2));
  const Bezier moved = transformed(straightSegment({1, 0}, {2, 0}), t);
  EXPECT_NEAR(moved.p0.x, 1, 1e-15);
  EXPECT_NEAR(moved.p0.y, 3, 1e-15);
  EXPECT_NEAR(moved.p3.y, 4, 1e-15);

  const Point m = Transform::mirrorX().apply({2, 3});
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.y, -3);
  // The angle gives the mirror line; at 45 degrees x and y change places.
  const Point d = Transform::mirror(kPi / 4).apply({1, 0});
  EXPECT_NEAR(d.x, 0, 1e-15);
  EXPECT_NEAR(d.y, 1, 1e-15);
}

TEST(CubicArc, PieceCountsDirectionAndAccuracy) {
  struct Case {
    double a0, a1;
    size_t count;
  };
  // One piece serves up to a quarter turn, so 100 degrees needs two, and even a tiny arc gets one.
  const Case cases[] = {{0, 2 * kPi, 4},
                        {0, 100 * kPi / 180, 2},
                        {0, -2 * kPi, 4},
                        {1, 1 + kPi / 2, 1},
                        {0, 1e-9, 1}};
  for (const Case& c : cases) {
    const auto arc = cubicArc(10, c.a0, c.a1);
    ASSERT_EQ(arc.size(), c.count) << c.a1;
    EXPECT_NEAR(arc.front().p0.x, 10 * std::cos(c.a0), 1e-12);
    EXPECT_NEAR(arc.back().p3.y, 10 * std::sin(c.a1), 1e-12);
    // Joints must match exactly, not just closely.
    for (size_t i = 1; i < arc.size(); ++i) EXPECT_EQ(arc[i].p0, arc[i - 1].p3);
  }
  EXPECT_GT(signedArea(cubicArc(10, 0, 2 * kPi)), 0);
  EXPECT_LT(signedArea(cubicArc(10, 0, -2 * kPi)), 0);
  EXPECT_NEAR(signedArea(cubicArc(10, 0, 2 * kPi)), kPi * 100, 0.1);

  // A quarter turn lies outside the circle by at most 0.027 % and never inside.
  const Bezier q = cubicArc(10, 0.3, 0.3 + kPi / 2).front();
  double lo = 1e9, hi = 0;
  for (int k = 0; k <= 1000; ++k) {
    const double r = norm(bezierPoint(q, k / 1000.0));
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GE(lo, 10 - 1e-12);
  EXPECT_LE(hi, 10 * 1.000275);
  // The bulge is real: points on a quarter arc cannot be compared with the radius more tightly
  // than about 2.7e-4 of it.
  EXPECT_GT(hi, 10 * 1.0002);
}

}  // namespace
}  // namespace cw
