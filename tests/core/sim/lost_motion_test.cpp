// Lost motion: dead bands that add up down the train, hand turns through the play, and no
// drift over any number of reversals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/common/math.h"
#include "core/sim/contacts.h"
#include "core/sim/lost_motion.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;

// The store's loop without the store: walk, solve the play, walk again with it.
struct SlackRig {
  Document doc;
  testing::Solved s;
  LostMotionMemory memory;
  KinematicsOptions options;
  std::vector<double> thetas{0};
  std::optional<double> handPhase;
  Slack last;

  void prepare() {
    testing::solve(doc, s);
    thetas.assign(doc.drives.size(), 0);
  }
  void update() {
    s.kin = solveKinematics(doc, s.geo, options);
    last = solveSlack(doc, s.kin, memory, {thetas, options.hand, handPhase});
    memory = last.memory;
    if (last.theta) thetas[0] = *last.theta;
    options.takes = walkTakes(last);
    options.phases = last.phase;
    s.kin = solveKinematics(doc, s.geo, options);
  }
  // Drive 1 turned to `theta`, its direction following the step as the animation sets it.
  void driveTo(double theta) {
    options.driveDirs = {theta < thetas[0] ? -1 : 1};
    options.hand.reset();
    handPhase.reset();
    thetas[0] = theta;
    update();
  }
  double angle(int id) const { return formValue(s.kin.find(id)->rot, thetas); }
  const ObjectState& state(int id) const { return *s.kin.find(id); }
};

// Three 15-tooth gears in a row, every gear with 0.2 mm backlash.
struct ThreeGears : SlackRig {
  int g2 = 0, g3 = 0;
  ThreeGears() {
    doc = createDocument();
    g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh, 0);
    g3 = addChild(doc, g2, ObjectType::Gear, Connection::Mesh, kPi / 3);
    for (int id : {1, g2, g3}) doc.objects.at(id).gear().backlash = 0.2;
    prepare();
  }
};

TEST(LostMotion, ActiveOnlyWithTheSettingAndSomeBacklash) {
  Document doc = createDocument();
  EXPECT_FALSE(lostMotionActive(doc));
  const int set = addChild(doc, 1, ObjectType::Planetary, Connection::Axle);
  doc.objects.at(set).planetary().backlash = 0.1;
  EXPECT_TRUE(lostMotionActive(doc));
  doc.settings.view.lostMotion = false;
  EXPECT_FALSE(lostMotionActive(doc));
}

TEST(LostMotion, ReversalWaitsOutEachGapInTurn) {
  ThreeGears t;
  const double lag = t.s.geo.pairs.at(t.g2).lag;
  ASSERT_NEAR(lag, 0.01333, 5e-6);
  ASSERT_NEAR(t.s.geo.pairs.at(t.g3).lag, lag, 1e-12);
  t.driveTo(0);
  t.driveTo(1);
  EXPECT_EQ(t.state(t.g2).flank, 1);
  EXPECT_EQ(t.state(t.g3).flank, 1);
  const double a2 = t.angle(t.g2), a3 = t.angle(t.g3);
  // Back by less than the two half gaps of the first mesh: the second gear stands still.
  t.driveTo(1 - 0.026);
  EXPECT_NEAR(t.angle(t.g2), a2, 1e-12);
  EXPECT_NEAR(t.angle(t.g3), a3, 1e-12);
  EXPECT_EQ(t.state(t.g2).flank, 0);
  // Past 2 × lag it moves, now pushed by the flank loaded in the new direction (and, being
  // an external mesh, the other way to drive 1); the third still waits.
  t.driveTo(1 - 2 * lag - 0.01);
  EXPECT_NEAR(t.angle(t.g2) - a2, 0.01, 1e-9);
  EXPECT_EQ(t.state(t.g2).flank, 1);
  EXPECT_NEAR(t.angle(t.g3), a3, 1e-12);
  EXPECT_EQ(t.state(t.g3).flank, 0);
  // The third starts once the second has turned through its own gap as well.
  t.driveTo(1 - 4 * lag - 0.01);
  EXPECT_NEAR(t.angle(t.g3) - a3, -0.01, 1e-9);
}

TEST(LostMotion, ContactPointsVanishInsideTheGapWhileTheLineOfActionStays) {
  ThreeGears t;
  const double lag = t.s.geo.pairs.at(t.g2).lag;
  auto contacts = [&] { return meshContacts(t.doc, t.s.geo, t.s.kin, t.g2, t.thetas); };
  t.driveTo(0);
  t.driveTo(1);
  ASSERT_TRUE(contacts());
  EXPECT_FALSE(contacts()->points.empty());
  t.driveTo(1 - lag);
  ASSERT_TRUE(contacts());
  EXPECT_TRUE(contacts()->points.empty());
  EXPECT_GT(std::hypot(contacts()->lineEnd.x - contacts()->lineStart.x,
                       contacts()->lineEnd.y - contacts()->lineStart.y),
            1);
  t.driveTo(1 - 2 * lag - 0.01);
  EXPECT_FALSE(contacts()->points.empty());
}

TEST(LostMotion, HandTurnFromTheLastGearCrossesBothGapsBeforeTheDriverMoves) {
  ThreeGears t;
  const double lag = t.s.geo.pairs.at(t.g2).lag;
  t.driveTo(0);
  t.driveTo(0.5);
  // Grab the last gear and turn it against the load (the direction it was driven in is
  // +1 × its gain; unloading is the other way).
  t.options.hand = HandRef{t.g3, "body"};
  t.s.kin = solveKinematics(t.doc, t.s.geo, t.options);
  ASSERT_TRUE(t.state(t.g3).phase);
  const double start = *t.state(t.g3).phase;
  const double a2 = t.angle(t.g2);
  // Within its own gap (2 × lag) only the last gear moves.
  t.handPhase = start + 0.02;
  t.update();
  EXPECT_TRUE(t.last.handled);
  EXPECT_NEAR(t.angle(t.g2), a2, 1e-12);
  EXPECT_NEAR(t.thetas[0], 0.5, 1e-12);
  // Then the middle gear crosses its gap; drive 1 has still not moved.
  t.handPhase = start + 0.05;
  t.update();
  EXPECT_LT(t.angle(t.g2), a2 - 0.02);
  EXPECT_NEAR(t.thetas[0], 0.5, 1e-12);
  // Beyond both gaps (4 × lag in drive 1 terms) the driver is dragged along.
  t.handPhase = start + 4 * lag + 0.1;
  t.update();
  EXPECT_NEAR(t.thetas[0], 0.6, 1e-9);
}

TEST(LostMotion, NoDriftAfterManyReversalsAndHandTurns) {
  ThreeGears t;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> step(-0.05, 0.05);
  std::uniform_int_distribution<int> which(0, 3);
  t.driveTo(0);
  for (int i = 0; i < 10000; ++i) {
    const int kind = which(random);
    if (kind == 0) {
      const int id = (i / 4) % 2 ? t.g2 : t.g3;
      t.options.hand = HandRef{id, "body"};
      t.options.driveDirs = {1};
      t.s.kin = solveKinematics(t.doc, t.s.geo, t.options);
      t.handPhase = t.state(id).phase.value_or(0) + step(random);
      t.update();
      ASSERT_TRUE(t.last.handled);
    } else {
      t.driveTo(t.thetas[0] + step(random));
    }
  }
  t.driveTo(t.thetas[0] + 1);
  t.driveTo(t.thetas[0] + 50);
  for (int id : {t.g2, t.g3}) {
    const ObjectState& s = t.state(id);
    EXPECT_NEAR(s.meshTake, s.meshRef, 1e-12) << id;
    EXPECT_EQ(s.flank, 1);
  }
  // and the positions are those of a walk with every mesh fully taken up
  const Kinematics full = solveKinematics(t.doc, t.s.geo, KinematicsOptions{});
  for (int id : {t.g2, t.g3})
    EXPECT_NEAR(formValue(full.find(id)->rot, t.thetas), t.angle(id), 1e-9);
}

TEST(LostMotion, RackMeshHasNoDeadBand) {
  SlackRig t;
  t.doc = createDocument();
  t.doc.objects.at(1).gear().backlash = 0.2;
  const int rack = addChild(t.doc, 1, ObjectType::Rack, Connection::Mesh, 0);
  t.prepare();
  t.driveTo(0);
  t.driveTo(1);
  const double travel = formValue(*t.state(rack).travel, t.thetas);
  t.driveTo(0.99);
  EXPECT_LT(formValue(*t.state(rack).travel, t.thetas), travel - 1e-3);
}

TEST(LostMotion, PlanetarySetWithoutPlayPassesThePhaseOnAndPlanetsStayFinite) {
  SlackRig t;
  t.doc = createDocument();
  t.doc.objects.at(1).gear().backlash = 0.2;
  const int set = addChild(t.doc, 1, ObjectType::Planetary, Connection::Axle);
  const int after = addChild(t.doc, set, ObjectType::Gear, Connection::Mesh);
  t.prepare();
  t.driveTo(0);
  t.driveTo(0.7);
  t.driveTo(0.65);
  for (int id : {set, after}) {
    const ObjectState& s = t.state(id);
    EXPECT_TRUE(std::isfinite(formValue(s.rot, t.thetas)));
    for (const PlanetState& p : s.planets) EXPECT_TRUE(std::isfinite(formValue(p.rot, t.thetas)));
  }
  EXPECT_TRUE(t.state(after).phase.has_value());
}

// Both meshes of a set are one band of z = (Np / Nr) · lagPlanet + lagRing ring radians. With
// the sun driving and the ring held, a ring-angle band z lets the carrier move Nr / (Nr + Ns)
// of it: for the default 12/9/30 set at 0.2 mm backlash, 2 × 0.01667 rad of drive 1.
TEST(LostMotion, APlanetarySetIsOneDeadBandForBothItsMeshes) {
  SlackRig t;
  t.doc = createDocument();
  const int set = addChild(t.doc, 1, ObjectType::Planetary, Connection::Axle);
  t.doc.objects.at(set).planetary().backlash = 0.2;
  t.prepare();
  ASSERT_TRUE(t.s.geo.find(set) && t.s.geo.find(set)->set);
  EXPECT_NEAR(t.s.geo.find(set)->set->lagPlanet, 0.01111, 5e-6);
  EXPECT_NEAR(t.s.geo.find(set)->set->lagRing, 0.00333, 5e-6);
  auto carrier = [&] { return formValue(*t.state(set).carrier, t.thetas); };
  t.driveTo(0);
  t.driveTo(1);
  EXPECT_NEAR(t.state(set).setLag, 0.00667, 5e-6);
  EXPECT_EQ(t.state(set).flankSet, 1);
  const double held = carrier();
  // Back by just under the band: the carrier stands still with no flank touching.
  t.driveTo(1 - 2 * 0.01667 + 0.001);
  EXPECT_NEAR(carrier(), held, 1e-12);
  EXPECT_EQ(t.state(set).flankSet, 0);
  for (const PlanetState& p : t.state(set).planets)
    EXPECT_TRUE(std::isfinite(formValue(p.rot, t.thetas)));
  EXPECT_EQ(planetaryContacts(*t.s.geo.find(set), t.state(set), t.thetas, t.s.kin.dirs), 0);
  // Past it the carrier follows at 12/42 of drive 1, on the other flanks.
  t.driveTo(1 - 2 * 0.01667 - 0.01);
  EXPECT_NEAR(carrier() - held, -0.01 * 12 / 42, 2e-6);
  EXPECT_EQ(t.state(set).flankSet, 1);
  EXPECT_GT(planetaryContacts(*t.s.geo.find(set), t.state(set), t.thetas, t.s.kin.dirs), 0);
  // Forward again past the band: back on the first flanks, exactly where a train without
  // play puts the carrier plus the full take-up.
  t.driveTo(2);
  EXPECT_EQ(t.state(set).flankSet, 1);
  EXPECT_NEAR(t.state(set).setTake, t.state(set).setRef, 1e-12);
}

}  // namespace
}  // namespace cw
