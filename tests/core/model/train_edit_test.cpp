// Structural train edits: connections, adding, removing, clearing, type and connection changes.
#include "core/model/train_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/model/document_json.h"
#include "core/model/mesh_groups.h"
#include "core/model/normalize.h"
#include "core/model/tree_index.h"
#include "model_fixtures.h"

namespace cw {
namespace {

using test::add;
using T = ObjectType;
constexpr Connection kMesh = Connection::Mesh;
constexpr Connection kAxle = Connection::Axle;

// The lists are compared as ordered vectors, so axle has to come before mesh where both are
// allowed. An empty list means the pair can't be joined at all, as with a rack under a ring.
// Parent and child are not interchangeable in general, so a pair is looked up in the order parent,
// child.
TEST(Connections, TableOfAllowedConnections) {
  struct Case {
    T parent;
    T child;
    std::vector<Connection> allowed;
  };
  const Case cases[] = {
      {T::Gear, T::Gear, {kAxle, kMesh}},
      {T::Gear, T::Internal, {kAxle, kMesh}},
      {T::Gear, T::Rack, {kMesh}},
      {T::Gear, T::Planetary, {kAxle}},
      {T::Gear, T::Chain, {kAxle}},
      {T::Gear, T::Belt, {kAxle}},
      {T::Internal, T::Gear, {kAxle, kMesh}},
      {T::Internal, T::Internal, {kAxle}},
      {T::Internal, T::Rack, {}},
      {T::Internal, T::Belt, {kAxle}},
      {T::Rack, T::Gear, {kMesh}},
      {T::Rack, T::Internal, {}},
      {T::Rack, T::Rack, {}},
      {T::Rack, T::Chain, {}},
      {T::Planetary, T::Gear, {kAxle}},
      {T::Chain, T::Internal, {kAxle}},
      {T::Belt, T::Rack, {}},
      {T::Chain, T::Planetary, {kAxle}},
      {T::Belt, T::Chain, {kAxle}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allowedConnections(c.parent, c.child), c.allowed)
        << keyOf(c.parent) << " > " << keyOf(c.child);
  }
}

// The wanted connection wins only if the pair allows it. Two rings asked to mesh fall back to
// axle, and a gear on a rack asked for axle falls back to mesh. With no wish given, mesh is
// preferred where it is allowed, and a pair with no allowed connection gives nullopt instead of a
// guess.
TEST(Connections, DefaultPrefersTheWantedThenMesh) {
  EXPECT_EQ(defaultConnection(T::Gear, T::Gear), kMesh);
  EXPECT_EQ(defaultConnection(T::Gear, T::Gear, kAxle), kAxle);
  EXPECT_EQ(defaultConnection(T::Internal, T::Internal, kMesh), kAxle);
  EXPECT_EQ(defaultConnection(T::Rack, T::Gear, kAxle), kMesh);
  EXPECT_EQ(defaultConnection(T::Rack, T::Belt), std::nullopt);
}

// Directions are handed out in steps of 60°, taking the first one not yet occupied. Six children
// fill the circle from 0° to 300°, so the seventh and eighth find nothing free and fall back to
// 0°, where they overlap the first child.
TEST(FreeDirection, SuccessiveChildrenOfTheDriver) {
  Document doc = createDocument();
  const double expected[] = {0, 60, 120, 180, 240, 300, 0, 0};
  for (double deg : expected) {
    const int id = add(doc, 1, T::Gear);
    EXPECT_NEAR(doc.find(id)->angle, degrees(deg), 1e-12) << "child " << id;
  }
}

TEST(FreeDirection, AvoidsTheWayBackToTheParent) {
  Document doc = createDocument();
  const int middle = add(doc, 1, T::Gear);  // meshes at 0°: the way back is 180°
  EXPECT_NEAR(doc.find(add(doc, middle, T::Gear))->angle, 0, 1e-12);
  // 0° was taken by the previous child, so the search moves on to 60°. The way back at 180° would
  // only matter to a later child.
  EXPECT_NEAR(doc.find(add(doc, middle, T::Gear))->angle, degrees(60), 1e-12);
  // Axle children do not occupy a direction; chain sets do.
  Document axle = createDocument();
  const int onShaft = add(axle, 1, T::Chain);
  EXPECT_NEAR(axle.find(onShaft)->angle, 0, 1e-12);
  // The chain set sits on the driver's shaft but still takes up 0°, so the next free direction is
  // 60°. An unknown parent id gives 0 and no error.
  EXPECT_NEAR(freeDirection(axle, 1), degrees(60), 1e-12);
  EXPECT_EQ(freeDirection(axle, 99), 0);
}

// For a gear on a rack, the angle field holds a distance along the rack, not an angle. With module
// 2 and 15 teeth the tip radius is 2 * (15 / 2 + 1) = 17, and neighbours are kept 4 apart. The
// first gear fits 17 + 17 + 4 = 38, and the second 38 + 17 + 17 + 4 = 76.
TEST(RackContactDistance, GearsOnARackOfTheDefaultDriver) {
  Document doc = createDocument();
  const int rack = add(doc, 1, T::Rack);
  EXPECT_EQ(doc.find(rack)->connection, kMesh);
  const int first = add(doc, rack, T::Gear);
  EXPECT_EQ(doc.find(first)->angle, 38);
  const int second = add(doc, rack, T::Gear);
  EXPECT_EQ(doc.find(second)->angle, 76);
  // A helical rack widens the estimate by 1 / cos β.
  doc.find(rack)->rack().helix.form = HelixForm::Helical;
  doc.find(rack)->rack().helix.angle = degrees(30);
  TrainObject probe = createObject(T::Gear, 0);
  // Only the new gear's tip radius is widened: 2 / cos 30° * 8.5 is about 19.63. The gear already
  // at 76 still counts with 17, so the sum is about 116.63 and is rounded up to 117.
  const double tip = 2 / std::cos(degrees(30)) * (15.0 / 2 + 1);
  EXPECT_EQ(rackContactDistance(doc, rack, probe), std::ceil(76 + 17 + tip + 4));
}

TEST(AddChildObject, RefusesMissingParentsAndImpossibleTypes) {
  Document doc = createDocument();
  const Document before = doc;
  EXPECT_FALSE(addChildObject(doc, 42, T::Gear));
  const int rack = add(doc, 1, T::Rack);
  // This snapshot is taken after the rack is added, so the comparison below covers just the two
  // refused calls. The final inequality shows that document comparison does notice an added
  // object, so the equality is a real check.
  const Document withRack = doc;
  EXPECT_FALSE(addChildObject(doc, rack, T::Internal));
  EXPECT_FALSE(addChildObject(doc, rack, T::Belt));
  EXPECT_EQ(doc, withRack);
  EXPECT_NE(before, withRack);
}

// An object cut off from the driver is kept but not drawn or listed: a child added below it
// would be just as unreachable, and its selection would not survive the next reading.
TEST(AddChildObject, RefusesAParentCutOffFromTheDriver) {
  Document doc = createDocument();
  const int rack = add(doc, 1, T::Rack);
  // The rack stays in the object map and only loses its parent. A rack normally accepts a gear, so
  // the refusal can only come from the rack being unreachable from the driver.
  doc.objects.at(rack).parentId.reset();
  const Document cutOff = doc;
  EXPECT_FALSE(addChildObject(doc, rack, T::Gear));
  EXPECT_EQ(doc, cutOff);
}

TEST(AddChildObject, MeshChildAdoptsTheGroupAndIsSelected) {
  Document doc = createDocument();
  // Module and helix are set before the child is added, because the child takes them over from the
  // group at that moment. External gears in mesh need opposite hands, so with the driver left at
  // its default hand the child becomes left-handed.
  doc.find(1)->gear().module = 3;
  doc.find(1)->gear().helix.form = HelixForm::Helical;
  const int id = add(doc, 1, T::Gear);
  const TrainObject& child = *doc.find(id);
  EXPECT_EQ(child.parentId, 1);
  EXPECT_EQ(child.connection, kMesh);
  EXPECT_EQ(child.gear().module, 3);
  EXPECT_EQ(child.helix().form, HelixForm::Helical);
  EXPECT_EQ(child.helix().hand, Hand::Left);
  EXPECT_EQ(doc.selectedId, id);
  EXPECT_EQ(doc.nextId, id + 1);
  // A planetary set can only share the shaft and keeps its own module.
  const int set = add(doc, 1, T::Planetary);
  EXPECT_EQ(doc.find(set)->connection, kAxle);
  EXPECT_EQ(doc.find(set)->planetary().module, 2);
}

// The ring's tooth count must be set before the gear is added, since the gear is sized on
// insertion. The expected values fit the smaller of the default 15 and the ring's count less 8: a
// ring of 30 leaves 15, a ring of 20 gives 12 and a ring of 12 gives 4.
TEST(AddChildObject, GearInsideARingIsMadeSmaller) {
  struct Case {
    int ringN;
    int gearN;
  };
  for (const Case c : {Case{30, 15}, Case{20, 12}, Case{12, 4}}) {
    Document doc = createDocument();
    const int ring = add(doc, 1, T::Internal);
    doc.find(ring)->internal().N = c.ringN;
    const int gear = add(doc, ring, T::Gear);
    EXPECT_EQ(doc.find(gear)->gear().N, c.gearN) << c.ringN;
  }
}

TEST(RemoveObject, RemovesTheBranchChildrenFirstAndReselects) {
  Document doc = createDocument();
  const int a = add(doc, 1, T::Gear);
  const int b = add(doc, a, T::Gear);
  const int c = add(doc, b, T::Gear);
  const int d = add(doc, a, T::Gear);
  const int other = add(doc, 1, T::Gear);
  doc.selectedId = c;
  const std::vector<int> removed = removeObject(doc, a);
  // The order is depth first with children ahead of their parent: c before b, then the sibling d,
  // and a last. A caller walking the list never meets a parent before its descendants.
  EXPECT_EQ(removed, (std::vector<int>{c, b, d, a}));
  // The selected object c went with the branch, so the selection moves to 1, which here is both
  // the driver and the parent of the removed a.
  EXPECT_EQ(doc.selectedId, 1);
  EXPECT_TRUE(doc.find(other));
  EXPECT_EQ(doc.objects.size(), 2u);

  // The driver can't be removed, and an unknown id is no error: both return an empty list. The
  // removal further down leaves the selection alone because the selected object is not part of the
  // removed branch.
  EXPECT_TRUE(removeObject(doc, 1).empty());
  EXPECT_TRUE(removeObject(doc, 77).empty());
  doc.selectedId = 1;
  removeObject(doc, other);
  EXPECT_EQ(doc.selectedId, 1);
}

TEST(RemoveObject, TerminatesOnAParentCycle) {
  Document doc = createDocument();
  const int a = add(doc, 1, T::Gear);
  const int b = add(doc, a, T::Gear);
  doc.find(a)->parentId = b;  // a cycle a <-> b cut off from the driver
  // The walk goes from a to its child b, whose child is a again. It has to recognise a as already
  // visited, or it would never end. Both objects are reported once, and only the driver is left.
  const std::vector<int> removed = removeObject(doc, a);
  EXPECT_EQ(removed, (std::vector<int>{b, a}));
  EXPECT_EQ(doc.objects.size(), 1u);
}

TEST(ClearTrain, KeepsSettingsAndViewAndEmptiesTheTrain) {
  Document doc = createDocument();
  add(doc, 1, T::Planetary);
  add(doc, 1, T::Gear);
  doc.settings.unitSystem = UnitSystem::Imperial;
  doc.settings.curveTolerance = 0.01;
  doc.view = jsonValue(Json::parse(R"({"mode":"3d"})"));
  doc.illustrations = jsonValue(Json::array({1}));
  // The tooth count is moved off its default so that the 15 expected below proves the driver was
  // replaced, not merely kept while its children were dropped.
  doc.find(1)->gear().N = 40;
  // The call empties the document in place and also returns a document, so the test compares the
  // objects and drives of both. Ids start over as well: the driver is 1 and the next object gets
  // 2.
  const Document fresh = clearTrain(doc);
  EXPECT_EQ(doc.settings.unitSystem, UnitSystem::Imperial);
  EXPECT_EQ(doc.settings.curveTolerance, 0.01);
  EXPECT_EQ(jsonOf(*doc.view), Json::parse(R"({"mode":"3d"})"));
  EXPECT_EQ(jsonOf(*doc.illustrations), Json::array({1}));
  ASSERT_EQ(doc.objects.size(), 1u);
  EXPECT_EQ(doc.find(1)->gear().N, 15);
  EXPECT_EQ(doc.objects, fresh.objects);
  EXPECT_EQ(doc.drives, fresh.drives);
  EXPECT_EQ(doc.nextId, 2);
  EXPECT_EQ(doc.selectedId, 1);
}

TEST(CanChangeType, ReasonTexts) {
  // The ids noted beside the objects matter, because the reason texts quote them. A new type must
  // suit both neighbours: the parent above, as when a gear in a ring would become a rack, and the
  // children below, as when the parent of rack 3 would become a ring.
  Document doc = createDocument();
  const int gear = add(doc, 1, T::Gear);       // 2
  const int rack = add(doc, gear, T::Rack);    // 3
  const int ring = add(doc, 1, T::Internal);   // 4
  const int inner = add(doc, ring, T::Gear);   // 5
  const int onRack = add(doc, rack, T::Gear);  // 6
  struct Case {
    int id;
    T type;
    const char* reason;  // empty: allowed
  };
  const Case cases[] = {
      {99, T::Gear, "No object"},
      {1, T::Gear, ""},
      {1, T::Rack, "The driver can't be a rack"},
      {gear, T::Internal, "Child #3 (Rack Gear) can't connect to a Internal Gear"},
      {gear, T::Chain, "Child #3 (Rack Gear) can't connect to a Chain Wheel Set"},
      {inner, T::Rack, "Rack Gear can't connect to a Internal Gear"},
      {onRack, T::Internal, "Internal Gear can't connect to a Rack Gear"},
      {inner, T::Internal, ""},
      {ring, T::Planetary, ""},
  };
  for (const Case& c : cases) {
    const EditResult r = canChangeType(doc, c.id, c.type);
    EXPECT_EQ(r.ok, std::string(c.reason).empty()) << c.id << " " << keyOf(c.type);
    EXPECT_EQ(r.reason, c.reason);
  }
}

TEST(ChangeObjectType, RefusalLeavesTheDocumentAlone) {
  Document doc = createDocument();
  const int gear = add(doc, 1, T::Gear);
  add(doc, gear, T::Rack);
  const Document before = doc;
  const EditResult r = changeObjectType(doc, gear, T::Internal);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "Child #3 (Rack Gear) can't connect to a Internal Gear");
  EXPECT_EQ(doc, before);
  // Changing to the type the object already has counts as success and leaves the document equal to
  // the snapshot, so parameters are not reset to defaults.
  EXPECT_TRUE(changeObjectType(doc, gear, T::Gear).ok);
  EXPECT_EQ(doc, before);
}

TEST(ChangeObjectType, ConnectionsFollowTheNewType) {
  Document doc = createDocument();
  const int child = add(doc, 1, T::Gear);
  ASSERT_TRUE(changeObjectType(doc, 1, T::Internal).ok);
  EXPECT_EQ(doc.find(child)->connection, kMesh);  // a gear still meshes inside a ring

  Document ring = createDocument();
  const int internal = add(ring, 1, T::Internal);
  const int inner = add(ring, internal, T::Gear);
  // Two rings can only share a shaft, so the connection turns from mesh to axle. No bank is
  // passed, so the new ring starts with its default 30 teeth.
  ASSERT_TRUE(changeObjectType(ring, inner, T::Internal).ok);
  EXPECT_EQ(ring.find(inner)->connection, kAxle);
  EXPECT_EQ(ring.find(inner)->internal().N, 30);

  Document chain = createDocument();
  chain.find(1)->gear().helix.form = HelixForm::Helical;
  const int a = add(chain, 1, T::Gear);
  const int b = add(chain, 1, T::Gear);
  // Gear to chain allows only an axle, so both meshing children are switched over. The chain set
  // reports a spur helix although the gear was helical, and the driver still has no connection
  // because it has no parent.
  ASSERT_TRUE(changeObjectType(chain, 1, T::Chain).ok);
  EXPECT_EQ(chain.find(a)->connection, kAxle);
  EXPECT_EQ(chain.find(b)->connection, kAxle);
  EXPECT_EQ(chain.find(1)->helix().form, HelixForm::Spur);
  EXPECT_FALSE(chain.find(1)->connection);
  EXPECT_EQ(chain.find(1)->x, 0);
}

// A type change can bring a branch that was cut off back to the driver: the branch is then
// connected as reading the document would connect it, so saving and reading it again
// changes nothing.
TEST(ChangeObjectType, ABranchBroughtBackIsConnectedAsReadingWouldConnectIt) {
  // A rack can't hold a ring, so object 3 is cut off and takes 2 with it, which is why 2 has no
  // connection after reading. The ids run against the tree, with parents numbered higher than
  // their children, so a repair that went by id instead of from parent to child would reach 2
  // before 3.
  Document doc = test::fromText(R"({"rootId": 1, "objects": {
    "1": {"type": "gear"},
    "4": {"type": "rack", "parentId": 1, "connection": "mesh"},
    "3": {"type": "internal", "parentId": 4, "connection": "axle"},
    "2": {"type": "gear", "parentId": 3}}})");
  ASSERT_FALSE(placedObjects(doc).count(3));
  ASSERT_FALSE(doc.find(2)->connection);

  ASSERT_TRUE(changeObjectType(doc, 4, T::Planetary).ok);
  EXPECT_EQ(doc.find(3)->connection, kAxle);
  EXPECT_EQ(doc.find(2)->connection, kMesh);
  EXPECT_EQ(placedObjects(doc), (std::set<int>{1, 2, 3, 4}));
  const auto again = normalizeDocument(documentToJson(doc));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, doc);

  // A ring takes no rack; a gear does, and the rack brings its own child with it.
  Document cut = test::fromText(R"({"rootId": 1, "objects": {
    "1": {"type": "gear"},
    "3": {"type": "internal", "parentId": 1, "connection": "axle"},
    "5": {"type": "rack", "parentId": 3, "connection": "mesh"},
    "2": {"type": "gear", "parentId": 5}}})");
  ASSERT_FALSE(placedObjects(cut).count(5));
  // The file gives the rack a mesh connection, but it counts for nothing while the parent is a
  // ring. Once 3 is a gear the pair is allowed, and both the rack and the gear on it become
  // reachable.
  ASSERT_TRUE(changeObjectType(cut, 3, T::Gear).ok);
  EXPECT_EQ(cut.find(5)->connection, kMesh);
  EXPECT_EQ(cut.find(2)->connection, kMesh);
  const auto cutAgain = normalizeDocument(documentToJson(cut));
  ASSERT_TRUE(cutAgain);
  EXPECT_EQ(*cutAgain, cut);
}

TEST(ChangeObjectType, TheBankRestoresParametersAndModuleIsCarried) {
  Document doc = createDocument();
  const int gear = add(doc, 1, T::Gear);
  GearRecord& g = doc.find(gear)->gear();
  g.N = 23;
  g.shift = 0.4;
  g.hole.type = HoleType::Hex;
  g.hole.af = 6;
  // The caller owns the bank and passes the same one to successive changes. A change stores the
  // outgoing record under its type and brings back an earlier record of the new type if there is
  // one. The rack has none yet, so it starts with its default 16 teeth.
  ParameterBank bank;
  ASSERT_TRUE(changeObjectType(doc, gear, T::Rack, &bank).ok);
  EXPECT_EQ(doc.find(gear)->rack().teeth, 16);
  EXPECT_EQ(doc.find(gear)->rack().module, 2);
  doc.find(gear)->rack().module = 3;
  doc.find(gear)->rack().pressureAngle = degrees(25);
  ASSERT_TRUE(changeObjectType(doc, gear, T::Gear, &bank).ok);
  // The record is fetched again because the type changes have replaced the one that g refers to.
  const GearRecord& back = doc.find(gear)->gear();
  EXPECT_EQ(back.N, 23);
  EXPECT_EQ(back.shift, 0.4);
  EXPECT_EQ(back.hole.type, HoleType::Hex);
  EXPECT_EQ(back.hole.af, 6.0);
  // Meshing with the driver, the gear adopts the group's module again.
  EXPECT_EQ(back.module, 2);
  EXPECT_TRUE(bank.count(T::Rack));
  // The bank holds the rack as it was when it was left, with the edited module 3. The module 2
  // adopted afterwards belongs to the gear alone.
  EXPECT_EQ(std::get<RackRecord>(bank.at(T::Rack)).module, 3);
  // Module and pressure angle are carried across a change; the driver adopts no group.
  doc.find(1)->gear().module = 3;
  doc.find(1)->gear().pressureAngle = degrees(25);
  ASSERT_TRUE(changeObjectType(doc, 1, T::Planetary, &bank).ok);
  EXPECT_EQ(doc.find(1)->planetary().module, 3);
  EXPECT_EQ(doc.find(1)->planetary().pressureAngle, degrees(25));
  EXPECT_EQ(doc.find(gear)->connection, kAxle);  // a rack child could not stay
}

TEST(SetConnection, RefusesTheDriverAndDisallowedConnections) {
  Document doc = createDocument();
  const int ring = add(doc, 1, T::Internal);
  const int inner = add(doc, ring, T::Internal);
  EXPECT_FALSE(setConnection(doc, 1, kAxle));
  EXPECT_FALSE(setConnection(doc, inner, kMesh));
  EXPECT_FALSE(setConnection(doc, 99, kMesh));
  const int gear = add(doc, 1, T::Gear);
  ASSERT_TRUE(setConnection(doc, gear, kAxle));
  // On a shared shaft the gear is not bound to the driver's module, so 5 can stand for now. Going
  // back to mesh puts it in the driver's group again and the module returns to 2.
  doc.find(gear)->gear().module = 5;
  ASSERT_TRUE(setConnection(doc, gear, kMesh));
  EXPECT_EQ(doc.find(gear)->gear().module, 2);
}

}  // namespace
}  // namespace cw
