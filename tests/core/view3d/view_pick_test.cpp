// Picking against parts' bounds, the fit sphere and the guide circles' point counts.
#include "core/view3d/view_pick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cw {
namespace {

ViewPart wheelAt(double x, double y) {
  ViewPart p;
  p.part.pose.x = x;
  p.part.pose.y = y;
  p.model = partModel(p.part);
  return p;
}

PartBounds cylinder(double r, double z0, double z1) {
  PartBounds b;
  b.r = r;
  b.x0 = b.y0 = -r;
  b.x1 = b.y1 = r;
  b.z0 = z0;
  b.z1 = z1;
  return b;
}

PointerRay down(double x, double y) { return {{x, y, 100}, {0, 0, -1}}; }

TEST(ViewPickTest, RaysHitAWheelsCylinderItsEndsAndARacksBox) {
  const ViewPart wheel = wheelAt(50, 0);
  const PartBounds b = cylinder(10, -3, 3);
  struct Case {
    const char* what;
    PointerRay ray;
    std::optional<double> t;
  };
  const Case cases[] = {
      {"the top disc", down(55, 0), 97},
      {"outside the radius", down(61, 0), std::nullopt},
      {"the side, from the left", {{0, 0, 0}, {1, 0, 0}}, 40},
      {"pointing away", {{0, 0, 0}, {-1, 0, 0}}, std::nullopt},
      {"from inside", {{50, 0, 0}, {1, 0, 0}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto t = pickPart(c.ray, wheel, b);
    ASSERT_EQ(t.has_value(), c.t.has_value());
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-9);
    }
  }

  // A rack along y (its ex turned a quarter) is a box in its own frame.
  ViewPart rack;
  RackFrame frame;
  frame.O = {0, 20};
  frame.ex = {0, 1};
  frame.ey = {-1, 0};
  rack.part.pose.frame = frame;
  rack.model = partModel(rack.part);
  PartBounds box;
  box.x0 = -30;
  box.x1 = 30;
  box.y0 = -5;
  box.y1 = 2;
  box.z0 = -4;
  box.z1 = 4;
  EXPECT_NEAR(*pickPart(down(0, 45), rack, box), 96, 1e-9);  // 25 mm along the rack
  EXPECT_FALSE(pickPart(down(0, 55), rack, box));            // past its end
  EXPECT_FALSE(pickPart(down(6, 20), rack, box));            // beyond its root side
  // A ray along the box's face plane counts as parallel, not as a division by zero.
  EXPECT_FALSE(pickPart({{0, 0, 10}, {0, 1, 0}}, rack, box));
}

TEST(ViewPickTest, TheNearestPartWinsAndTheFitCoversEveryPart) {
  const ViewPart a = wheelAt(0, 0), c = wheelAt(30, 0);
  const PartBounds low = cylinder(20, -2, 2), high = cylinder(20, -2, 8);
  const std::vector<PlacedBounds> parts{{&a, &low}, {&c, &high}};
  EXPECT_EQ(pickNearest(down(15, 0), parts), std::optional<std::size_t>(1));
  EXPECT_EQ(pickNearest(down(-15, 0), parts), std::optional<std::size_t>(0));
  EXPECT_EQ(pickNearest(down(0, 40), parts), std::nullopt);

  const auto sphere = fitSphere(parts);
  ASSERT_TRUE(sphere);
  EXPECT_NEAR(sphere->centre[0], 15, 1e-9);
  EXPECT_NEAR(sphere->centre[1], 0, 1e-9);
  EXPECT_EQ(sphere->centre[2], 0);
  // From x −20 to 50, y −20 to 20, and twice the highest top face.
  EXPECT_NEAR(sphere->radius, std::sqrt(70.0 * 70 + 40 * 40 + 16 * 16) / 2, 1e-9);
  EXPECT_FALSE(fitSphere({}));
}

TEST(ViewPickTest, GuideCirclesKeepTheirChordsWithinTheTolerance) {
  struct Case {
    double r, tol;
    int points;
  };
  for (const Case& c : {Case{10, 0.05, 32}, Case{1, 0.05, 24}, Case{1000, 0.01, 703},
                        Case{2000, 0.01, 720}, Case{0, 0.05, 24}, Case{0.01, 0.05, 24}}) {
    SCOPED_TRACE(c.r);
    const int n = guidePointCount(c.r, c.tol);
    EXPECT_EQ(n, c.points);
    if (n > 24 && n < 720) {
      EXPECT_LE(c.r * (1 - std::cos(kPi / n)), c.tol + 1e-12);
    }
  }
}

}  // namespace
}  // namespace cw
