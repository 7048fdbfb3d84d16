// Loads and forces: torque through meshes, axles, racks, chains and planetary sets, load
// shares, and finite numbers for degenerate input.
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/sim/forces.h"
#include "core/sim/report.h"
#include "sim_fixtures.h"

namespace cw {
namespace {

using testing::addChild;

// Whether any number in a report is NaN (which its text would show as null).
bool holdsNaN(const Json& value) {
  // Has to look at the values themselves: once written as text, a NaN and a deliberate null look
  // the same.
  if (value.is_number_float()) return std::isnan(value.get<double>());
  if (value.is_structured())
    for (const Json& v : value)
      if (holdsNaN(v)) return true;
  return false;
}

// Solves afresh on each call, so edits to the document between two calls take effect.
Forces forcesOf(const Document& doc) {
  testing::Solved s;
  testing::solve(doc, s);
  return computeForces(doc, s.geo, s.kin);
}

TEST(Forces, TwoSpurGearsToothForcesAndTheTorqueIntoALargerChild) {
  Document doc = createDocument();
  const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
  Forces f = forcesOf(doc);
  const LoadLink& l = f.byId.at(1).links.at(0);
  EXPECT_EQ(l.childId, g2);
  // 1 Nm at a pitch radius of 15 mm gives 66.67 N. The radial force is that times tan 20°, 24.26,
  // and the normal force is that divided by cos 20°, 70.95.
  EXPECT_NEAR(*l.Ft, 66.67, 0.005);
  EXPECT_NEAR(*l.Fr, 24.26, 0.005);
  EXPECT_NEAR(*l.Fn, 70.95, 0.005);
  EXPECT_EQ(*l.Fa, 0);
  EXPECT_NEAR(f.byId.at(g2).Tin, 1, 1e-9);
  ASSERT_TRUE(f.byId.at(g2).parentLink);
  // The child's parent link describes the same mesh from the other end, so it must carry the same
  // force.
  EXPECT_NEAR(*f.byId.at(g2).parentLink->Ft, *l.Ft, 1e-12);

  doc.objects.at(g2).gear().N = 30;
  f = forcesOf(doc);
  // 30 teeth against 15 double the torque.
  EXPECT_NEAR(f.byId.at(g2).Tin, 2, 1e-9);
  // Ideal torque: power in equals power out (the child turns at half the speed).
  EXPECT_NEAR(f.byId.at(g2).power, -f.byId.at(1).power, 1e-9);
}

TEST(Forces, InputPowerAndPowerMode) {
  Document doc = createDocument();
  Forces f = forcesOf(doc);
  EXPECT_NEAR(f.drives[0].torque, 1, 1e-12);
  EXPECT_NEAR(f.drives[0].power, 0.628, 0.0005);
  doc.drives[0].load = {LoadMode::Power, 10, {}};
  f = forcesOf(doc);
  // 6 rpm is 0.628 rad/s, and 10 W / 0.628 gives 15.915 Nm.
  EXPECT_NEAR(f.drives[0].torque, 15.915, 0.0005);
  EXPECT_NEAR(f.drives[0].power, 10, 1e-9);
  doc.drives[0].rpm = 0;  // no division by zero
  f = forcesOf(doc);
  EXPECT_EQ(f.drives[0].torque, 0);
  EXPECT_EQ(f.byId.at(1).Tin, 0);
}

TEST(Forces, HelicalTeethShareTheNormalForceWithAnAxialOne) {
  struct Case {
    HelixForm form;
    // The two halves of double and herringbone teeth push against each other, so their axial force
    // is 0 and the link is marked balanced. The other forces are the same in all three cases.
    double Fa;
    bool balanced;
  };
  for (const Case& c : {Case{HelixForm::Helical, 22.80, false}, Case{HelixForm::Double, 0, true},
                        Case{HelixForm::Herringbone, 0, true}}) {
    Document doc = createDocument();
    const int g2 = addChild(doc, 1, ObjectType::Gear, Connection::Mesh);
    for (int id : {1, g2}) {
      doc.objects.at(id).gear().helix.form = c.form;
      doc.objects.at(id).gear().helix.angle = degrees(20);
    }
    // External helical gears on parallel shafts mesh only with opposite hands.
    doc.objects.at(g2).gear().helix.hand = Hand::Left;
    const LoadLink l = forcesOf(doc).byId.at(1).links.at(0);
    // The helix widens the pitch radius to 15 / cos 20° = 15.96 mm, which lowers the tangential
    // force from 66.67 to 62.65 N. The axial force is 62.65 x tan 20° = 22.80.
    EXPECT_NEAR(*l.Ft, 62.65, 0.005);
    EXPECT_NEAR(*l.Fr, 24.26, 0.005);  // with the transverse pressure angle
    EXPECT_NEAR(*l.Fa, c.Fa, 0.005);
    // The same as for spur teeth: the larger radius and the slope of the helix cancel out.
    EXPECT_NEAR(*l.Fn, 70.95, 0.005);
    EXPECT_EQ(l.balanced, c.balanced);
  }
}

TEST(Forces, PlanetaryMemberTorquesAndTheSecondDrivesRequirement) {
  Document doc = createDocument();
  const int set = addChild(doc, 1, ObjectType::Planetary, Connection::Axle);
  const int out = addChild(doc, set, ObjectType::Gear, Connection::Axle);
  Forces f = forcesOf(doc);
  const ObjectLoad& s = f.byId.at(set);
  ASSERT_TRUE(s.members);
  // With 12 sun and 30 ring teeth the ring holds 30 / 12 = 2.5 times the sun's torque, and the
  // carrier balances both: 1 + 2.5 - 3.5 = 0.
  EXPECT_NEAR(s.members->sun, 1, 1e-12);
  EXPECT_NEAR(s.members->ring, 2.5, 1e-12);
  EXPECT_NEAR(s.members->carrier, -3.5, 1e-12);
  // The carrier is the output, so the gear on the set's axle receives its torque. Only the size is
  // checked, not the sign.
  EXPECT_NEAR(std::fabs(f.byId.at(out).Tin), 3.5, 1e-12);
  // The sun's working radius is its share of the carrier radius, Ns / (Ns + Np).
  ASSERT_TRUE(s.planetForce);
  EXPECT_NEAR(*s.planetForce, 26.17, 0.005);
  testing::Solved solved;
  testing::solve(doc, solved);
  const double carrier = solved.geo.find(set)->set->a;
  // The 1 Nm on the sun is shared by three planets; 1e-3 turns the radius from millimetres into
  // metres.
  EXPECT_NEAR(*s.planetForce, 1 / (carrier * 12.0 / 21.0 * 1e-3 * 3), 1e-9);

  // Writing the role directly adds no drive, so the matching one is built by hand below.
  doc.objects.at(set).planetary().roles.ring = Role::Input2;
  Drive second;
  second.id = 2;
  second.rpm = 3;
  second.target.objectId = set;
  second.target.member = Member::Ring;
  doc.drives.push_back(second);
  f = forcesOf(doc);
  ASSERT_TRUE(f.drives.at(1).required);
  // The ring still needs 2.5 Nm to hold the balance; at 3 rpm that is 0.785 W.
  EXPECT_NEAR(std::fabs(f.drives[1].required->torque), 2.5, 1e-12);
  EXPECT_NEAR(std::fabs(f.drives[1].required->power), 0.785, 0.0005);
  // The first drive's torque is given by its load, so nothing is required of it.
  EXPECT_FALSE(f.drives[0].required);
}

TEST(Forces, ChainSetTensionSecondaryTorqueAndShaftLoad) {
  Document doc = createDocument();
  const int chain = addChild(doc, 1, ObjectType::Chain, Connection::Axle);
  const ObjectLoad l = forcesOf(doc).byId.at(chain);
  ASSERT_TRUE(l.tension);
  // 1 Nm / 54.69 N puts the chain 18.29 mm from the driving centre. The same tension gives 0.671
  // Nm on the second wheel, and the shaft load is twice the tension.
  EXPECT_NEAR(*l.tension, 54.69, 0.005);
  EXPECT_NEAR(*l.TB, 0.671, 0.0005);
  EXPECT_NEAR(*l.shaftLoad, 109.38, 0.01);
}

TEST(Forces, GearRackGearPassesForceThroughTheRack) {
  Document doc = createDocument();
  const int rack = addChild(doc, 1, ObjectType::Rack, Connection::Mesh, 0);
  const int g3 = addChild(doc, rack, ObjectType::Gear, Connection::Mesh, 20);
  const Forces f = forcesOf(doc);
  // The rack passes on a force and no torque; the next gear turns it back into 66.67 N x 15 mm = 1
  // Nm.
  EXPECT_NEAR(f.byId.at(rack).Fin, 66.67, 0.005);
  EXPECT_EQ(f.byId.at(rack).Tin, 0);
  EXPECT_EQ(f.byId.at(rack).power, 0);
  EXPECT_NEAR(f.byId.at(g3).Tin, 1, 1e-9);
}

TEST(Forces, LoadSharesNormaliseAndSplitTheRest) {
  struct Case {
    // In the order the children are added; an empty entry means that no share was given.
    std::vector<std::optional<double>> given;
    std::vector<double> expected;
  };
  // When all shares are given they are scaled to a sum of 1: 0.3 / 0.5 = 0.6. Given shares that
  // exceed 1 are scaled too and leave nothing for an unset one. Otherwise the unset ones split the
  // rest evenly: (1 - 0.25) / 2 = 0.375. Zeros stay zero, without a division by their sum.
  const Case cases[] = {
      {{0.3, 0.2}, {0.6, 0.4}},
      {{0.9, 0.4, std::nullopt}, {0.9 / 1.3, 0.4 / 1.3, 0}},
      {{0.0, 0.0}, {0, 0}},
      {{std::nullopt, std::nullopt}, {0.5, 0.5}},
      {{0.25, std::nullopt, std::nullopt}, {0.25, 0.375, 0.375}},
  };
  for (const Case& c : cases) {
    Document doc = createDocument();
    std::vector<int> ids;
    for (std::size_t i = 0; i < c.given.size(); ++i) {
      ids.push_back(addChild(doc, 1, ObjectType::Gear, Connection::Mesh, 2 * i));
      doc.objects.at(ids.back()).loadShare = c.given[i];
    }
    const std::map<int, double> shares = loadShares(doc, 1);
    for (std::size_t i = 0; i < ids.size(); ++i)
      EXPECT_NEAR(shares.at(ids[i]), c.expected[i], 1e-9) << i;
    // every torque stays finite
    for (const auto& [id, load] : forcesOf(doc).byId) EXPECT_TRUE(std::isfinite(load.Tin)) << id;
  }
}

TEST(Forces, BranchesSplitByShareWhateverOrderTheIdsCameIn) {
  // Object 2 hangs from object 4, which was added later: the torque must still reach it.
  Document doc = createDocument();
  // Built by hand because a child here has a lower id than its parent. A pass in id order would
  // reach object 2 before object 4 had any torque to hand on.
  for (int id : {2, 3, 4}) {
    TrainObject o = createObject(ObjectType::Gear, id);
    o.parentId = id == 2 ? 4 : 1;
    o.connection = Connection::Axle;
    doc.objects.emplace(id, o);
  }
  // The objects were put in directly, so the next free id has to be moved past them.
  doc.nextId = 5;
  doc.objects.at(3).loadShare = 0.2;
  doc.objects.at(4).loadShare = 0.3;
  const Forces f = forcesOf(doc);
  // 0.2 and 0.3 are scaled to 0.4 and 0.6; object 2 takes all of what object 4 passes on.
  EXPECT_NEAR(f.byId.at(3).Tin, 0.4, 1e-12);
  EXPECT_NEAR(f.byId.at(4).Tin, 0.6, 1e-12);
  EXPECT_NEAR(f.byId.at(2).Tin, 0.6, 1e-12);
  ASSERT_TRUE(f.byId.at(2).parentLink);
  EXPECT_NEAR(f.byId.at(2).parentLink->share, 1, 1e-12);
  // Only direct children are linked here; object 2 belongs to object 4.
  EXPECT_EQ(f.byId.at(1).links.size(), 2u);
  EXPECT_EQ(f.byId.at(1).links[0].childId, 3);
}

// A ring whose shift against a shifted-in pinion leaves the pair no working pressure angle:
// the torque goes over in the ratio of the base circles, but the mesh has no tooth forces,
// in the loads and in the report alike; a sound mesh beside it keeps its own.
TEST(Forces, AMeshWithoutWorkingPressureAngleHasNoToothForces) {
  Document doc = createDocument();
  doc.objects.at(1).gear().shift = 0.5;
  const int ring = addChild(doc, 1, ObjectType::Internal, Connection::Mesh);
  doc.objects.at(ring).internal().N = 36;
  const int wheel = addChild(doc, 1, ObjectType::Gear, Connection::Mesh, kPi);
  doc.objects.at(wheel).gear().N = 30;
  // Set outright so that both meshes carry half the torque.
  doc.objects.at(ring).loadShare = doc.objects.at(wheel).loadShare = 0.5;
  testing::Solved s;
  testing::solve(doc, s);
  // Confirms that the setup really produces the bad pair; without it the checks below would prove
  // nothing.
  ASSERT_EQ(testing::findingKeys(s.geo, ring), std::vector<std::string>{"shifts-too-negative"});
  ASSERT_TRUE(std::isnan(s.geo.pairs.at(ring).alphaW));

  const Forces f = computeForces(doc, s.geo, s.kin);
  const std::vector<LoadLink>& links = f.byId.at(1).links;
  ASSERT_EQ(links.size(), 2u);
  // Picks the links by child, so the test does not depend on their order.
  const LoadLink& toRing = links[0].childId == ring ? links[0] : links[1];
  const LoadLink& toWheel = links[0].childId == ring ? links[1] : links[0];
  // The ring's mesh is seen from both ends, and neither may report a tooth force.
  for (const LoadLink* l : {&toRing, &*f.byId.at(ring).parentLink}) {
    EXPECT_FALSE(l->Ft || l->Fr || l->Fa || l->Fn);
    // Half of 1 Nm times 36 / 15 gives 1.2 Nm, so the torque goes on although the forces are
    // missing.
    EXPECT_NEAR(l->T, 0.5 * 36 / 15.0, 1e-9);
  }
  EXPECT_NEAR(f.byId.at(ring).Tin, 1.2, 1e-9);
  ASSERT_TRUE(toWheel.Ft && toWheel.Fr && toWheel.Fn);
  EXPECT_GT(*toWheel.Ft, 0);

  const Json report = solutionReport(doc, s.geo, s.kin);
  EXPECT_FALSE(holdsNaN(report));
  const Json& reported = report["objects"]["1"]["loads"]["links"];
  for (const Json& link : reported) {
    const bool meshWithAngle = link["childId"] == wheel;
    // A mesh without forces leaves the keys out instead of writing null. The spur wheel keeps Fa
    // as well, since a force of 0 is still a known value.
    for (const char* key : {"Ft", "Fr", "Fa", "Fn"})
      EXPECT_EQ(link.contains(key), meshWithAngle) << link["childId"] << " " << key;
  }
  // Here the key stays and holds an explicit null, unlike the forces above.
  EXPECT_TRUE(report["meshes"][std::to_string(ring)]["alphaW"].is_null());
  EXPECT_TRUE(report["meshes"][std::to_string(wheel)]["alphaW"].is_number());
}

}  // namespace
}  // namespace cw
