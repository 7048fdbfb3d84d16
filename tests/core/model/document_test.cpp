// Document defaults, labels and tree look-ups.
#include "core/model/document.h"

#include <gtest/gtest.h>

#include "core/model/document_json.h"

namespace cw {
namespace {

// Checks the starting values of new documents and objects, their labels, the parent and child
// look-ups, and how stored settings divide into view settings and the rest. createObject returns
// an object that belongs to no document, so the tree test sets the parent and connection itself
// and then inserts it. The settings tests need no document: they pass small JSON records to
// readSettings and inspect the result.
TEST(CreateDocument, HoldsOneSpurGearDriverAndOneDrive) {
  Document doc = createDocument();
  // The two size checks are fatal because the lines below take object 1 and the first drive
  // without looking.
  ASSERT_EQ(doc.objects.size(), 1u);
  ASSERT_EQ(doc.drives.size(), 1u);
  const TrainObject& driver = doc.objects.at(1);
  EXPECT_EQ(driver.type(), ObjectType::Gear);
  EXPECT_EQ(objectLabel(driver), "N15");
  EXPECT_EQ(typeName(driver.type()), "Spur Gear");
  EXPECT_EQ(doc.rootId, 1);
  // The driver and its drive both use id 1, so each counter starts at 2, the next free id.
  EXPECT_EQ(doc.nextId, 2);
  EXPECT_EQ(doc.nextDriveId, 2);
  EXPECT_EQ(doc.selectedId, 1);
  EXPECT_EQ(doc.version, 1);
  // The driver is placed at 0, 0, whereas the object straight from createObject in a later test
  // has no x.
  EXPECT_EQ(driver.x, 0.0);
  EXPECT_EQ(driver.y, 0.0);
  EXPECT_FALSE(driver.parentId.has_value());
  EXPECT_FALSE(driver.connection.has_value());
  const Drive& drive = doc.drives[0];
  EXPECT_EQ(drive.id, 1);
  EXPECT_EQ(drive.target.objectId, 1);
  EXPECT_FALSE(drive.target.member.has_value());
  EXPECT_EQ(drive.rpm, 6);
  EXPECT_EQ(drive.load.mode, LoadMode::Torque);
  EXPECT_EQ(drive.load.value, 1);
  EXPECT_EQ(doc.settings, Settings{});
}

TEST(ObjectLabel, FollowsEachTypesPattern) {
  struct Case {
    ObjectType type;
    const char* label;
    const char* name;
  };
  const Case cases[] = {
      {ObjectType::Gear, "N15", "Spur Gear"},
      {ObjectType::Internal, "N30", "Internal Gear"},
      {ObjectType::Rack, "L16", "Rack Gear"},
      {ObjectType::Planetary, "N30-9-12", "Planetary Gear Set"},
      {ObjectType::Chain, "N18/12", "Chain Wheel Set"},
      {ObjectType::Belt, "N20/32", "Belt Wheel Set"},
  };
  // Each object gets id 4, which appears in none of the expected labels: a label comes from the
  // type and its sizes. For the chain, N18/12 ends in the 12 of its second wheel.
  for (const Case& c : cases) {
    TrainObject o = createObject(c.type, 4);
    EXPECT_EQ(objectLabel(o), c.label);
    EXPECT_EQ(typeName(o.type()), c.name);
  }
}

TEST(CreateObject, HasCommonDefaultsAndTypeParameters) {
  TrainObject o = createObject(ObjectType::Planetary, 7);
  EXPECT_EQ(o.id, 7);
  EXPECT_EQ(o.name, "");
  EXPECT_FALSE(o.parentId);
  EXPECT_FALSE(o.connection);
  EXPECT_EQ(o.angle, 0);
  EXPECT_FALSE(o.loadShare);
  EXPECT_FALSE(o.x);
  const PlanetaryRecord& p = o.planetary();
  EXPECT_EQ(p.roles.sun, Role::Input);
  EXPECT_EQ(p.roles.carrier, Role::Output);
  EXPECT_EQ(p.roles.ring, Role::Fixed);
  EXPECT_EQ(p.sunHole.d, 4.0);
  EXPECT_EQ(p.planetHole.d, 3.0);
  // Doubles near 0.349 lie about 5.6e-17 apart, so this tolerance lets the result be one step off
  // the expected value, but not two.
  EXPECT_NEAR(p.pressureAngle, 0.3490658503988659, 1e-16);

  // The record is copied out because createObject returns a temporary, which is gone at the end of
  // the statement.
  const ChainRecord chain = createObject(ObjectType::Chain, 1).chain();
  EXPECT_EQ(chain.wheels[0].hole.d, 5.0);
  EXPECT_EQ(chain.wheels[1].N, 12);
  EXPECT_EQ(chain.chamfer, degrees(10));
  const BeltRecord belt = createObject(ObjectType::Belt, 1).belt();
  EXPECT_EQ(belt.wheels[1].D, 50);
  EXPECT_EQ(belt.wheels[1].hole.d, 8.0);
  EXPECT_EQ(belt.thickness, 8);
  EXPECT_EQ(createObject(ObjectType::Internal, 1).helix(), Helix{});
  // A chain has no module, so the accessor common to all types returns an empty value for it.
  EXPECT_FALSE(createObject(ObjectType::Chain, 1).module());
}

TEST(TreeLookups, ChildrenAscendingAndParentOfDriverIsNull) {
  Document doc = createDocument();
  // The ids go in out of order, and 4 hangs under 3. The children of 1 must therefore be 3 and 5,
  // sorted by id and not by insertion, without the grandchild 4.
  for (int id : {5, 3, 4}) {
    TrainObject o = createObject(ObjectType::Gear, id);
    o.parentId = id == 4 ? 3 : 1;
    o.connection = Connection::Mesh;
    doc.objects.emplace(id, o);
  }
  std::vector<int> ids;
  for (const TrainObject* c : childrenOf(doc, 1)) ids.push_back(c->id);
  EXPECT_EQ(ids, (std::vector<int>{3, 5}));
  EXPECT_EQ(parentOf(doc, 4)->id, 3);
  EXPECT_EQ(parentOf(doc, 1), nullptr);
  // An id that is not in the document gives null, the same answer as for the driver.
  EXPECT_EQ(parentOf(doc, 42), nullptr);
}

TEST(ViewSettings, EachViewKeyReadsIntoTheViewAndEachDesignKeyOutsideIt) {
  struct Case {
    const char* key;
    Json stored;
    bool view;
  };
  // Each stored value differs from its default; one equal to it would leave the settings unchanged
  // and prove nothing about where the key is read.
  const Case cases[] = {
      {"unitSystem", "imperial", false},
      {"scale", 2, false},
      {"theme", "dark", true},
      {"grid", false, true},
      {"guides", false, true},
      {"labels", false, true},
      {"centerMarks", false, true},
      {"curveTypes", true, true},
      {"bezierNodes", true, true},
      {"lineOfAction", true, true},
      {"lostMotion", false, true},
      {"visibility", "object", true},
      {"projection", "perspective", true},
      {"curveTolerance", 0.01, false},
  };
  const Settings defaults;
  for (const Case& c : cases) {
    Json stored = Json::object();
    stored[c.key] = c.stored;
    Settings read = readSettings(stored);
    // First the view must differ exactly for a view key. The view is then reset, so any difference
    // that remains lies outside it: scale 2 still differs, theme "dark" no longer does.
    EXPECT_EQ(read.view != defaults.view, c.view) << c.key;
    read.view = defaults.view;
    EXPECT_EQ(read != defaults, !c.view) << c.key;
    // An empty extra shows that the key was recognised and not kept as an unknown one.
    EXPECT_TRUE(jsonOf(read.extra).is_null()) << c.key;
  }
}

TEST(ViewSettings, AnUnknownViewWordIsKeptWithTheSettingsAndWrittenInItsPlace) {
  const Settings read =
      readSettings(Json::parse(R"({"scale": 3, "visibility": "sometimes", "x": 1})"));
  EXPECT_EQ(read.view, ViewSettings{});
  // The unknown word leaves the view at its defaults and is kept in extra under its own key, next
  // to the unknown key x.
  EXPECT_EQ(jsonOf(read.extra).dump(), R"({"visibility":"sometimes","x":1})");
  const Json written = settingsToJson(read);
  EXPECT_EQ(written["visibility"], "sometimes");
  std::string keys;
  for (auto it = written.begin(); it != written.end(); ++it) keys += it.key() + " ";
  // The kept visibility is written between lostMotion and projection, its field's place, and x
  // follows the last field.
  EXPECT_EQ(keys,
            "unitSystem scale theme grid guides labels centerMarks curveTypes bezierNodes "
            "lineOfAction lostMotion visibility projection curveTolerance x ");
}

}  // namespace
}  // namespace cw
