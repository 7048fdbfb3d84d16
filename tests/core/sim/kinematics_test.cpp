// The placement walk and the drive forms: positions, levels, rack frames, speeds, ratios.
#include "core/sim/kinematics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/model/drives.h"
#include "core/sim/report.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;

// The result is signed: negative means turning against a drive with a positive speed.
double rpmOf(const testing::Solved& s, int id) { return objectRpm(s.kin.find(id), s.kin.rpms); }

TEST(Walk, MeshChildrenTurnBackwardsAndAxleChildrenShareTheShaft) {
  Document doc = createDocument();
  const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh, 0);
  const int g3 = addChild(doc, g2, ObjectType::Gear, Connection::Axle);
  const int g4 = addChild(doc, g3, ObjectType::Gear, Connection::Mesh, kPi / 2);
  doc.objects.at(g4).gear().N = 30;
  testing::Solved s;
  testing::solve(doc, s);
  EXPECT_NEAR(rpmOf(s, 1), 6, 1e-12);
  EXPECT_NEAR(rpmOf(s, g2), -6, 1e-12);
  EXPECT_NEAR(rpmOf(s, g3), -6, 1e-12);
  // Two external meshes reverse the motion twice, so g4 turns forwards, at 15 / 30 of the drive's
  // speed.
  EXPECT_NEAR(rpmOf(s, g4) / 6, 0.5, 1e-12);
  const ObjectState& s2 = *s.kin.find(g2);
  const ObjectState& s3 = *s.kin.find(g3);
  const ObjectState& s4 = *s.kin.find(g4);
  // The centre distance is the sum of the pitch radii: 15 + 15 here, and 15 + 30 = 45 for g4 above
  // g3.
  EXPECT_NEAR(s2.x, 30, 1e-9);
  EXPECT_NEAR(s2.y, 0, 1e-9);
  EXPECT_EQ(s2.level, 0);
  // An axle child moves up one level beside its parent, while a mesh child stays on its parent's
  // level, as g4 does.
  EXPECT_EQ(s3.level, 1);
  EXPECT_NEAR(s3.x, 30, 1e-9);
  EXPECT_EQ(s4.level, 1);
  EXPECT_NEAR(s4.x, 30, 1e-9);
  EXPECT_NEAR(s4.y, 45, 1e-9);
  // Parents come before their children, so a pass in this order finds the parent already worked
  // out.
  EXPECT_EQ(s.kin.order, (std::vector<int>{1, g2, g3, g4}));
}

// A fast drive through many 400:4 stages overflows the double range: the rate says so (it
// is not finite, and the report prints null rather than a standing gear), but every angle
// the animation draws stays finite.
TEST(Walk, AnOverflowingSpeedIsNotFiniteButItsAnglesAre) {
  Document doc = createDocument();
  doc.objects.at(1).gear().N = 400;
  doc.drives.front().rpm = 1e6;
  int last = 1;
  // Each stage multiplies the speed by 400 / 4 = 100, so 200 stages turn 1e6 into about 1e406, far
  // beyond the largest double, about 1.8e308.
  for (int stage = 0; stage < 200; ++stage) {
    last = addChild(doc, last, ObjectType::Gear, Connection::Mesh);
    doc.objects.at(last).gear().N = 4;
    last = addChild(doc, last, ObjectType::Gear, Connection::Axle);
    doc.objects.at(last).gear().N = 400;
  }
  testing::Solved s;
  testing::solve(doc, s);
  EXPECT_FALSE(std::isfinite(rpmOf(s, last)));
  // After one stage the speed is still exact enough to check: 1e6 x 100, reversed once.
  EXPECT_NEAR(rpmOf(s, 3), -1e8, 1);
  for (const auto& [id, object] : doc.objects) {
    const ObjectState* state = s.kin.find(id);
    ASSERT_TRUE(state);
    // Evaluated at a drive angle of 12.3 rad, for each object and not just the last, since the
    // overflow sets in partway down the train.
    EXPECT_TRUE(std::isfinite(formValue(state->rot, {12.3}))) << id;
  }
  const Json report = solutionReport(doc, s.geo, s.kin);
  EXPECT_TRUE(report["objects"][std::to_string(last)]["rpm"].is_null());
  // The null is kept to speeds that overflow; the drive's own is still a number.
  EXPECT_EQ(report["objects"]["1"]["rpm"], 1e6);
}

TEST(Walk, MeshingTeethFallIntoSpacesOnTheLineOfCentres) {
  // At rest the driver has tooth 0 on +x; the child, to its right, must show a space to
  // the driver: its tooth 0 turned half a pitch away from the line of centres' far side.
  Document doc = createDocument();
  const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh, 0);
  testing::Solved s;
  testing::solve(doc, s);
  const double rot = formValue(s.kin.find(g2)->rot, {0});
  const double pitch = 2 * kPi / 15;
  // Tooth positions of the child relative to the direction back to the driver (π).
  const double offset = std::remainder(rot - kPi, pitch);
  // The remainder folds the angle to within half a pitch either side of zero. The expected value
  // sits right on that edge, where rounding decides the sign, so only the size is compared.
  EXPECT_NEAR(std::fabs(offset), pitch / 2, 1e-9);
}

TEST(Walk, RingTurnsWithItsPinionAndRackTravels) {
  Document doc = createDocument();
  const int ring = addChild(doc, 1, ObjectType::Internal, Connection::Mesh);
  const int rack = addChild(doc, 1, ObjectType::Rack, Connection::Mesh, 0);
  testing::Solved s;
  testing::solve(doc, s);
  // A pinion inside a ring turns it the same way, so the ratio is positive: 15 / 30.
  EXPECT_NEAR(rpmOf(s, ring) / 6, 0.5, 1e-12);
  const ObjectState& r = *s.kin.find(rack);
  ASSERT_TRUE(r.travel && r.rack);
  // The rack moves 15 mm per radian; at 6 rpm that is 6 x 2π x 15 = 565.49 mm a minute.
  EXPECT_NEAR(formRate(*r.travel, s.kin.rpms) * 2 * kPi, 565.4867, 1e-3);
  EXPECT_EQ(rpmOf(s, rack), 0);
}

TEST(Walk, RackFrameWindowAndGearOnTheRack) {
  Document doc = createDocument();
  const int rack = *addChildObject(doc, 1, ObjectType::Rack);
  testing::Solved s;
  testing::solve(doc, s);
  // This refers into s.kin and is read only before the second solve below.
  const RackFrame& f = *s.kin.find(rack)->rack;
  // The origin is the pitch point on the driver's circle. The x axis runs along the rack, and the
  // y axis points back to the driver.
  EXPECT_NEAR(f.O.x, 15, 1e-9);
  EXPECT_NEAR(f.O.y, 0, 1e-9);
  EXPECT_NEAR(f.ex.x, 0, 1e-12);
  EXPECT_NEAR(f.ex.y, 1, 1e-12);
  EXPECT_NEAR(f.ey.x, -1, 1e-12);
  EXPECT_NEAR(f.ey.y, 0, 1e-12);
  // The window is centred on the origin, so the rack reaches equally far both ways.
  EXPECT_NEAR(f.window.x0, -23.283, 5e-4);
  EXPECT_NEAR(f.window.x1, 23.283, 5e-4);
  EXPECT_EQ(f.window.teeth, 7);

  const int onRack = *addChildObject(doc, rack, ObjectType::Gear);
  // For a gear on a rack the angle field holds a distance along the rack, not an angle.
  EXPECT_DOUBLE_EQ(doc.objects.at(onRack).angle, 38);
  testing::solve(doc, s);
  const ObjectState& g = *s.kin.find(onRack);
  // Origin plus 38 along the rack plus the 15 mm radius towards the driver's side puts the centre
  // at (0, 38).
  EXPECT_NEAR(g.x, 15 + 38 * 0 + 15 * -1, 1e-9);
  EXPECT_NEAR(g.y, 0 + 38 * 1 + 15 * 0, 1e-9);
  ASSERT_TRUE(g.psi);
  EXPECT_NEAR(*g.psi, 0, 1e-12);
  // The gear on the rack turns like the driver: both gears roll on the same rack.
  EXPECT_NEAR(rpmOf(s, onRack), 6, 1e-9);
}

TEST(Walk, PlanetarySetRatios) {
  Document doc = createDocument();
  const int set = addChild(doc, 1, ObjectType::Planetary, Connection::Axle);
  testing::Solved s;
  testing::solve(doc, s);
  const ObjectState& st = *s.kin.find(set);
  ASSERT_TRUE(st.sun && st.carrier && st.ring);
  const double sun = formRate(*st.sun, s.kin.rpms);
  // With the ring held, the carrier turns at 12 / (12 + 30) of the sun's speed.
  EXPECT_NEAR(formRate(*st.carrier, s.kin.rpms) / sun, 12.0 / 42, 1e-12);
  EXPECT_NEAR(formRate(*st.ring, s.kin.rpms), 0, 1e-12);
  EXPECT_EQ(st.outputMember, Member::Carrier);
  ASSERT_EQ(st.planets.size(), 3u);
  // Seen from the carrier the sun gains 5/7, which 12 / 9 teeth turn into -20/21 on a planet;
  // adding the carrier's 2/7 gives -2/3.
  EXPECT_NEAR(formRate(st.planets[0].rot, s.kin.rpms) / sun, -2.0 / 3, 1e-12);
  // The set's own speed is that of its output member, here the carrier.
  EXPECT_NEAR(sun / rpmOf(s, set), 3.5, 1e-12);

  // A second drive on the ring adds its own share.
  setRole(doc, set, Member::Ring, Role::Input2);
  // Setting the role creates the drive, so the size is checked before the second one is used.
  ASSERT_EQ(doc.drives.size(), 2u);
  doc.drives[1].rpm = 3;
  testing::solve(doc, s);
  const ObjectState& st2 = *s.kin.find(set);
  // The two inputs add up: 1.714 from the sun and 2.143 from the ring give 3.857 rpm.
  EXPECT_NEAR(formRate(*st2.carrier, s.kin.rpms), 12.0 / 42 * 6 + 30.0 / 42 * 3, 1e-12);
}

TEST(Walk, ChainWheelBTurnsByTheToothRatio) {
  const ChainForms forms = chainForms(unitForm(1, 0), 18, 12, 0.3, {0.1, 9, 6, 20});
  // 18 teeth drive 12, so B turns 1.5 times as fast and in the same direction.
  EXPECT_NEAR(formRate(forms.B, {1}), 1.5, 1e-12);
  EXPECT_NEAR(formRate(forms.chainParam, {1}), -1, 1e-12);
}

TEST(Walk, TakeUpTurnsTheChildBackByItsLagAgainstTheDrive) {
  Document doc = createDocument();
  doc.objects.at(1).gear().backlash = 0.2;
  const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  testing::Solved s;
  testing::solve(doc, s);
  const double lag = s.geo.pairs.at(g2).lag;
  ASSERT_GT(lag, 0);
  // The constant part of the form is the angle at drive angle 0, so the comparison shows the
  // take-up alone.
  const double forward = s.kin.find(g2)->rot.c;
  KinematicsOptions reversed;
  // Reversing the drive loads the other flanks. The child moves from one lag on one side of centre
  // to one lag on the other, 2 x lag in all.
  reversed.driveDirs = {-1};
  const Kinematics back = solveKinematics(doc, s.geo, reversed);
  EXPECT_NEAR(forward - back.find(g2)->rot.c, 2 * lag, 1e-12);
  KinematicsOptions supplied;
  // A take supplied for a child replaces the one that follows from the drive's direction; 0 puts
  // it midway in the backlash, one lag from the forward position.
  supplied.takes[g2] = 0;
  const Kinematics centred = solveKinematics(doc, s.geo, supplied);
  EXPECT_NEAR(forward - centred.find(g2)->rot.c, lag, 1e-12);
}

TEST(Walk, HandTurnMarksTheObjectAndItsAncestorsButNotTheDriver) {
  Document doc = createDocument();
  const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  const int g3 = addChild(doc, g2, ObjectType::Gear, Connection::Mesh);
  testing::Solved s;
  KinematicsOptions options;
  // The hand holds the last gear. Going up from it passes g2 and then object 1, which the drive
  // holds and which is therefore left out of the set.
  options.hand = HandRef{g3, "body"};
  testing::solve(doc, s, options);
  EXPECT_EQ(s.kin.back, (std::set<int>{g2, g3}));
}

}  // namespace
}  // namespace cw
