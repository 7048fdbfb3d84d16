// Live contacts: points on the line of action, inside both tips, never none while the ratio
// exceeds one.
#include "core/sim/contacts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

// Projects p onto the line and clamps to the segment, so a point beyond an end is measured to that
// end. The ends must differ, or the division by the squared length is 0 / 0.
double distanceToSegment(Point p, Point a, Point b) {
  const Point d = b - a;
  const double t = std::clamp(dot(p - a, d) / dot(d, d), 0.0, 1.0);
  return distance(p, a + d * t);
}

struct PairCase {
  const char* what;
  ObjectType childType;
  // Not read for the rack, which keeps its default size.
  int childTeeth;
};

TEST(MeshContacts, PointsLieOnTheLineInsideBothTipsAndNeverRunOut) {
  const PairCase cases[] = {
      {"external", ObjectType::Gear, 21},
      {"ring child", ObjectType::Internal, 40},
      {"rack child", ObjectType::Rack, 0},
  };
  for (const PairCase& c : cases) {
    Document doc = createDocument();
    // The 0.7 rad angle tilts the line of centres, so a line of action worked out for the x axis
    // alone would fail.
    const int child = testing::addChild(doc, 1, c.childType, Connection::Mesh, 0.7);
    if (c.childType == ObjectType::Gear) doc.objects.at(child).gear().N = c.childTeeth;
    if (c.childType == ObjectType::Internal) doc.objects.at(child).internal().N = c.childTeeth;
    testing::Solved s;
    testing::solve(doc, s);
    const MeshPair& pair = s.geo.pairs.at(child);
    const ObjectState& driver = *s.kin.find(1);
    const ObjectState& other = *s.kin.find(child);

    // With a ratio of one or less there can be moments without contact, and the check for points
    // below would not hold.
    ASSERT_GT(pair.contactRatio, 1) << c.what;
    // Turn the driver through one tooth pitch in fine steps: with a ratio above one a tooth
    // pair takes over before the last one leaves.
    const int steps = 3000;
    for (int i = 0; i < steps; ++i) {
      // The driver has 15 teeth, so a pitch is about 0.419 rad and a step about 0.00014 rad. After
      // one pitch the pattern repeats.
      const double theta = 2 * kPi / 15 * i / steps;
      const auto contacts = meshContacts(doc, s.geo, s.kin, child, {theta});
      ASSERT_TRUE(contacts) << c.what;
      EXPECT_FALSE(contacts->points.empty()) << c.what << " at " << theta;
      for (const Point& p : contacts->points) {
        EXPECT_LT(distanceToSegment(p, contacts->lineStart, contacts->lineEnd), 1e-6) << c.what;
        EXPECT_LE(distance(p, {driver.x, driver.y}), s.geo.objects.at(1).ra + 1e-6) << c.what;
        const double fromChild = distance(p, {other.x, other.y});
        if (c.childType == ObjectType::Gear) {
          EXPECT_LE(fromChild, s.geo.objects.at(child).ra + 1e-6);
        } else if (c.childType == ObjectType::Internal) {
          // A ring's teeth point inwards, so its tip circle is the inner one and contact lies
          // outside it. The rack has no tip circle to check here.
          EXPECT_GE(fromChild, s.geo.objects.at(child).ra - 1e-6);
        }
      }
    }
  }
}

TEST(MeshContacts, NoneWithoutPairData) {
  Document doc = createDocument();
  const int child = testing::addChild(doc, 1, ObjectType::Gear, Connection::Axle);
  testing::Solved s;
  testing::solve(doc, s);
  // The axle child exists but has no mesh pair, and 99 is no object; both give an empty result.
  EXPECT_FALSE(meshContacts(doc, s.geo, s.kin, child, {0}));
  EXPECT_FALSE(meshContacts(doc, s.geo, s.kin, 99, {0}));
}

TEST(Ratios, ToDriveOneAndNoneWhileItStands) {
  Document doc = createDocument();
  const int child = testing::addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  doc.objects.at(child).gear().N = 30;
  testing::Solved s;
  testing::solve(doc, s);
  // 15 teeth driving 30 halve the speed, and an external mesh reverses it.
  EXPECT_NEAR(*ratioToDrive1(s.kin.find(child), s.kin.rpms), -0.5, 1e-12);
  // A standing drive would mean dividing by zero, so there is no ratio.
  EXPECT_FALSE(ratioToDrive1(s.kin.find(child), {0.0}));
}

}  // namespace
}  // namespace cw
