// The info box's rows: order and formats per type, both unit systems, the loads and tooth
// forces, the flagged contact ratio, and no NaN whatever the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_fixtures.h"
#include "core/app/info_rows.h"
#include "core/common/math.h"
#include "core/geometry/geometry_cache.h"
#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

// Holds a document and the results last solved from it. Tests change doc directly between calls,
// and geo, kin and forces stay readable afterwards, but they are only as fresh as the last call to
// rows().
struct Boxes {
  Document doc = createDocument();
  GeometryCache cache;
  Solution geo;
  Kinematics kin;
  Forces forces;

  int add(int parent, ObjectType type, Connection connection) {
    // The result is dereferenced unchecked, so a test must name a parent that can take a child of
    // this type.
    const int id = *addChildObject(doc, parent, type);
    setConnection(doc, id, connection);
    return id;
  }
  InfoList rows(int id) {
    // The order is fixed: speeds are solved from the geometry, and forces from both. Solving again
    // on every call is what lets a test edit the document and simply ask for the rows once more.
    geo = solveGeometry(doc, cache);
    kin = solveKinematics(doc, geo);
    forces = computeForces(doc, geo, kin);
    return infoRows(doc, geo, kin, forces, id);
  }
};

// The row with `label` in the section under `heading` ("" for the rows before any heading).
const InfoRow* find(const InfoList& list, const std::string& label,
                    const std::string& heading = "") {
  // Starts empty, so rows ahead of the first heading match the default argument. The section is
  // needed because labels repeat: "Load share" stands under "Loads" and again under the tooth
  // forces.
  std::string section;
  for (const InfoRow& row : list.rows) {
    if (row.heading)
      section = row.term;
    else if (section == heading && row.term == label)
      return &row;
  }
  // A row that is found is returned as a pointer into the list, so the list must outlive it. That
  // is why tests keep the InfoList in a variable before they read valueClass from a row.
  return nullptr;
}

std::string value(const InfoList& list, const std::string& label, const std::string& heading = "") {
  const InfoRow* row = find(list, label, heading);
  // A missing row turns into a text that matches no expected value, so the failure message names
  // the label and section instead of the test crashing on a null pointer.
  return row ? row->value : "(no row " + label + " under " + heading + ")";
}

std::vector<std::string> headings(const InfoList& list) {
  std::vector<std::string> out;
  for (const InfoRow& row : list.rows)
    if (row.heading) out.push_back(row.term);
  return out;
}

TEST(InfoRows, AFifteenToothGearInBothUnitSystems) {
  Boxes b;
  InfoList list = b.rows(1);
  ASSERT_FALSE(list.rows.empty());
  EXPECT_FALSE(list.rows[0].heading);
  EXPECT_EQ(list.rows[0].term, "Object");
  EXPECT_EQ(list.rows[0].value, "#1 Spur Gear");
  EXPECT_EQ(value(list, "Center"), "0, 0 mm");
  EXPECT_EQ(value(list, "Speed"), "6 rpm \u21BA CCW");
  // Object 1 is itself the driven gear, hence one to one.
  EXPECT_EQ(value(list, "Ratio to drive 1"), "1:1");
  // m = 2, z = 15, α = 20°: d = 30, db = 30 cos 20° = 28.191, da = d + 2m, df = d − 2.5m.
  EXPECT_EQ(value(list, "Reference \u00D8", "Geometry"), "30 mm");
  EXPECT_EQ(value(list, "Base \u00D8", "Geometry"), "28.191 mm");
  EXPECT_EQ(value(list, "Tip \u00D8", "Geometry"), "34 mm");
  EXPECT_EQ(value(list, "Root \u00D8", "Geometry"), "25 mm");
  // π·m = 3.1416 × 2.
  EXPECT_EQ(value(list, "Circular pitch", "Geometry"), "6.283 mm");
  // This row and the next two are checked only for their unit or wording, not for their number.
  EXPECT_NE(value(list, "Involute starts \u00D8", "Geometry").find(" mm"), std::string::npos);
  EXPECT_NE(value(list, "B\u00E9ziers per tooth", "Geometry").find(" total)"), std::string::npos);
  EXPECT_NE(value(list, "Max fit error", "Geometry").find(" \u00B5m"), std::string::npos);
  EXPECT_EQ(value(list, "Tooth form", "3D"), "Spur");
  EXPECT_EQ(value(list, "Face width", "3D"), "6 mm");
  // Straight teeth have no helix angle, so the row is left out rather than shown as zero.
  EXPECT_EQ(find(list, "Helix angle", "3D"), nullptr);
  EXPECT_EQ(value(list, "Transverse module", "3D"), "2");
  EXPECT_EQ(value(list, "Transverse pressure angle", "3D"), "20\u00B0");
  EXPECT_EQ(value(list, "Overlap ratio \u03B5\u03B2", "3D"), "0");
  EXPECT_EQ(value(list, "Torque", "Loads"), "1 N\u00B7m");
  EXPECT_EQ(value(list, "Power", "Loads"), "0.63 W");  // 1 N·m at 6 rpm = 0.628 W

  b.doc.settings.unitSystem = UnitSystem::Imperial;
  // Positions stay in millimetres whatever the display units are, so 25.4 must read as 1 in.
  b.doc.objects.at(1).x = 25.4;
  list = b.rows(1);
  EXPECT_EQ(value(list, "Center"), "1, 0 in");
  EXPECT_EQ(value(list, "Reference \u00D8", "Geometry"), "1.181 in");  // 30 / 25.4
  EXPECT_EQ(value(list, "Torque", "Loads"), "8.851 lbf\u00B7in");      // 1 / 0.112984829
  EXPECT_EQ(value(list, "Power", "Loads"), "0 hp");                    // 0.628 W / 745.7
  // Angles are the same in both systems.
  EXPECT_EQ(value(list, "Transverse pressure angle", "3D"), "20\u00B0");
}

TEST(InfoRows, SpeedArrowFollowsTheTurnAndAStandingTrainHasNoRatio) {
  struct Case {
    double rpm;
    std::string speed;
    bool ratio;
  };
  for (const Case& c : {Case{6, "6 rpm \u21BA CCW", true}, Case{-6, "-6 rpm \u21BB CW", true},
                        Case{0, "0 rpm", false}, Case{2.5, "2.5 rpm \u21BA CCW", true}}) {
    Boxes b;
    b.doc.drives[0].rpm = c.rpm;
    const int g2 = b.add(1, ObjectType::Gear, Connection::Mesh);
    // 15 teeth drive 30, giving 1:2. The text carries no sign, although meshing gears turn
    // opposite ways, and it must stay the same when the drive is reversed.
    b.doc.objects.at(g2).gear().N = 30;
    const InfoList list = b.rows(1);
    EXPECT_EQ(value(list, "Speed"), c.speed);
    // At 0 rpm a ratio of speeds would be 0 / 0, so the row has to be absent.
    EXPECT_EQ(find(list, "Ratio to drive 1") != nullptr, c.ratio) << c.rpm;
    if (c.ratio) {
      EXPECT_EQ(value(b.rows(g2), "Ratio to drive 1"), "1:2") << c.rpm;
    }
  }
}

TEST(InfoRows, EachTypeListsItsSectionsInOrder) {
  struct Case {
    ObjectType type;
    Connection connection;
    std::vector<std::string> headings;
  };
  const std::vector<Case> cases = {
      {ObjectType::Gear,
       Connection::Mesh,
       {"Geometry", "3D", "Mesh with parent #1", "Loads", "Tooth forces with parent #1"}},
      {ObjectType::Internal, Connection::Axle, {"Geometry", "3D", "Axle of parent #1", "Loads"}},
      {ObjectType::Rack,
       Connection::Mesh,
       {"Geometry", "3D", "Mesh with parent #1", "Loads", "Tooth forces with parent #1"}},
      {ObjectType::Planetary,
       Connection::Axle,
       {"Members", "Geometry", "3D", "Axle of parent #1", "Loads"}},
      {ObjectType::Chain, Connection::Axle, {"Chain", "Sprockets", "Axle of parent #1", "Loads"}},
      {ObjectType::Belt, Connection::Axle, {"Belt", "Axle of parent #1", "Loads"}},
  };
  for (const Case& c : cases) {
    Boxes b;
    const int id = b.add(1, c.type, c.connection);
    const InfoList list = b.rows(id);
    EXPECT_EQ(headings(list), c.headings) << typeName(c.type);
    EXPECT_EQ(value(list, "Object"),
              "#" + std::to_string(id) + " " + std::string(typeName(c.type)));
    // find looks only above the first heading here. A rack moves in a line and lists its speed
    // under "Geometry" instead.
    EXPECT_EQ(find(list, "Speed") != nullptr, c.type != ObjectType::Rack);
    // The driver lists the child after its own sections.
    const std::vector<std::string> parent = headings(b.rows(1));
    // Stops the test before parent[2] is read. The driver is a gear with two sections of its own,
    // "Geometry" and "3D", so index 2 is the first section about a child.
    ASSERT_GE(parent.size(), 3u);
    const std::string axle = c.connection == Connection::Axle
                                 ? "Child #" + std::to_string(id) + " on the same axle"
                                 : "Mesh with child #" + std::to_string(id);
    EXPECT_EQ(parent[2], axle) << typeName(c.type);
  }
}

TEST(InfoRows, ChildAxlesOfSetsAndTheWheelSetRows) {
  Boxes b;
  const int chain = b.add(1, ObjectType::Chain, Connection::Axle);
  const int onB = b.add(chain, ObjectType::Gear, Connection::Axle);
  const InfoList c = b.rows(chain);
  const std::vector<std::string> ch = headings(c);
  EXPECT_NE(std::find(ch.begin(), ch.end(),
                      "Child #" + std::to_string(onB) + " on the secondary wheel axle"),
            ch.end());
  EXPECT_EQ(value(c, "Chain", "Chain"), std::string(chainForKey("04C").name));
  const std::string links = value(c, "Links", "Chain");
  // " (even)" is seven characters long. Without this check a shorter text would make the unsigned
  // subtraction below wrap around and substr throw.
  ASSERT_GT(links.size(), 7u);
  EXPECT_EQ(links.substr(links.size() - 7), " (even)");
  EXPECT_NE(value(c, "Tooth chamfer", "Sprockets").find("10\u00B0 ("), std::string::npos);
  EXPECT_NE(value(c, "Tooth chamfer", "Sprockets").find(" mm deep)"), std::string::npos);
  // The default chain set at 1 N·m: primary pitch radius 18.28 mm.
  EXPECT_EQ(value(c, "Chain tension", "Loads"), "54.69 N");
  // The same tension acts on the smaller wheel: 0.671 N·m / 54.69 N gives a radius of about 12.27
  // mm.
  EXPECT_EQ(value(c, "Secondary wheel torque", "Loads"), "0.671 N\u00B7m");
  // Both strands are counted at full tension, 2 × 54.69 N.
  EXPECT_EQ(value(c, "Shaft load (approx.)", "Loads"), "109.38 N");
  EXPECT_EQ(value(c, "Load share", "Loads"), "100 %");  // an axle link has no tooth forces

  // A second branch on the driver halves the automatic shares.
  const int set = b.add(1, ObjectType::Planetary, Connection::Axle);
  const int onOut = b.add(set, ObjectType::Gear, Connection::Axle);
  EXPECT_EQ(value(b.rows(chain), "Load share", "Loads"), "50 %");
  const std::vector<std::string> ps = headings(b.rows(set));
  EXPECT_NE(
      std::find(ps.begin(), ps.end(), "Child #" + std::to_string(onOut) + " on the output axle"),
      ps.end());

  // The default belt set: HTD 5M, 62 belt teeth, 310 mm of belt at 89.49 mm.
  Boxes belts;
  const int belt = belts.add(1, ObjectType::Belt, Connection::Axle);
  const InfoList bl = belts.rows(belt);
  EXPECT_EQ(value(bl, "Belt", "Belt"), std::string(beltForKey("HTD5M").name));
  EXPECT_EQ(value(bl, "Belt teeth", "Belt"), "62");
  // 62 teeth at the 5 mm pitch of HTD 5M.
  EXPECT_EQ(value(bl, "Pitch length", "Belt"), "310 mm");
  EXPECT_EQ(value(bl, "Wheel distance", "Belt"), "89.49 mm");
  EXPECT_NE(find(bl, "Belt tension", "Loads"), nullptr);
}

TEST(InfoRows, PlanetarySetMembersGeometryAndTorques) {
  Boxes b;
  const int set = b.add(1, ObjectType::Planetary, Connection::Axle);
  const InfoList list = b.rows(set);
  // Sun driven at 6 rpm, ring fixed: the carrier turns at 6 × 12 / 42.
  EXPECT_EQ(value(list, "Sun", "Members"), "6 rpm");
  EXPECT_EQ(value(list, "Carrier", "Members"), "1.714 rpm");
  EXPECT_EQ(value(list, "Ring", "Members"), "0 rpm");
  // 1 + 30 / 12 = 3.5, with 12 sun teeth and 30 ring teeth.
  EXPECT_EQ(value(list, "Output / input", "Members"), "1:3.5");
  EXPECT_EQ(value(list, "Planets equally spaced", "Geometry"), "yes");
  EXPECT_EQ(find(list, "Planets equally spaced", "Geometry")->valueClass, "");
  EXPECT_NE(value(list, "Shift sun / planet / ring", "Geometry").find(" / "), std::string::npos);
  // The three torques balance. The ring holds 1 × 30 / 12 = 2.5 N·m, and the carrier takes the sum
  // of sun and ring, 3.5 N·m.
  EXPECT_EQ(value(list, "Sun torque", "Loads"), "1 N\u00B7m");
  EXPECT_EQ(value(list, "Carrier torque", "Loads"), "3.5 N\u00B7m");
  EXPECT_EQ(value(list, "Ring torque", "Loads"), "2.5 N\u00B7m");
  EXPECT_EQ(find(list, "Hand", "3D"), nullptr);  // spur teeth have no hand

  b.doc.objects.at(set).planetary().helix.form = HelixForm::Helical;
  b.doc.objects.at(set).planetary().planets = 4;  // (12 + 30) / 4 is not whole
  const InfoList helical = b.rows(set);
  // Wheels in external mesh have opposite hands, while an internal ring has the same hand as the
  // planets inside it.
  EXPECT_EQ(value(helical, "Hand", "3D"), "sun right, planets & ring left");
  EXPECT_EQ(value(helical, "Planets equally spaced", "Geometry"), "no");
  EXPECT_EQ(find(helical, "Planets equally spaced", "Geometry")->valueClass, kInfoWarn);
}

TEST(InfoRows, ToothForcesOfTheLoadCases) {
  struct Case {
    HelixForm form;
    std::string Ft, Fa;  // Fa "" when there is no row
  };
  for (const Case& c :
       {Case{HelixForm::Spur, "66.67 N", ""}, Case{HelixForm::Helical, "62.65 N", "22.8 N"},
        Case{HelixForm::Double, "62.65 N", "balanced"},
        Case{HelixForm::Herringbone, "62.65 N", "balanced"}}) {
    Boxes b;
    const int g2 = b.add(1, ObjectType::Gear, Connection::Mesh);
    for (int id : {1, g2}) b.doc.objects.at(id).gear().helix.form = c.form;
    // External helical gears on parallel axes mesh only with opposite hands, so the driven wheel
    // is set to left.
    b.doc.objects.at(g2).gear().helix.hand = Hand::Left;
    const InfoList driver = b.rows(1);
    const std::string child = "Tooth forces with child #" + std::to_string(g2);
    // Spur: 1 N·m / 15 mm = 66.67 N. With a 20° helix the pitch radius grows to 15 / cos 20° =
    // 15.96 mm, which lowers Ft to 62.65 N.
    EXPECT_EQ(value(driver, "Tangential Ft", child), c.Ft);
    // The same for all four forms, because the helix cancels out: 66.67 × tan 20° = 62.65 × tan
    // 20° / cos 20° = 24.26 N. The normal force below behaves alike, with 66.67 / cos 20° = 70.95
    // N.
    EXPECT_EQ(value(driver, "Radial Fr", child), "24.26 N");
    EXPECT_EQ(value(driver, "Normal Fn (bearing)", child), "70.95 N");
    EXPECT_EQ(value(driver, "Share of torque", child), "100 %");
    if (c.Fa.empty()) {
      EXPECT_EQ(find(driver, "Axial Fa", child), nullptr);
    } else {
      // Helical: 62.65 × tan 20° = 22.8 N. In the double and herringbone forms the two halves push
      // against each other, so a word replaces the number.
      EXPECT_EQ(value(driver, "Axial Fa", child), c.Fa);
    }
    const InfoList driven = b.rows(g2);
    EXPECT_EQ(value(driven, "Tangential Ft", "Tooth forces with parent #1"), c.Ft);
    EXPECT_EQ(value(driven, "Load share", "Tooth forces with parent #1"), "100 %");
    // The torque is unchanged because both wheels have the same pitch radius.
    EXPECT_EQ(value(driven, "Torque", "Loads"), "1 N\u00B7m");
  }
  // Imperial: 66.67 N = 14.99 lbf.
  Boxes b;
  b.doc.settings.unitSystem = UnitSystem::Imperial;
  const int g2 = b.add(1, ObjectType::Gear, Connection::Mesh);
  EXPECT_EQ(value(b.rows(1), "Tangential Ft", "Tooth forces with child #" + std::to_string(g2)),
            "14.99 lbf");
}

// A mesh whose shifts leave it no working pressure angle keeps its sections in both boxes,
// each force with no value, never a number or a NaN.
TEST(InfoRows, AMeshWithoutWorkingPressureAngleShowsNoToothForces) {
  Boxes b;
  b.doc.objects.at(1).gear().shift = 0.5;
  const int ring = b.add(1, ObjectType::Internal, Connection::Mesh);
  // The tooth count is part of the set-up. With no shift on the ring, the involute of the working
  // angle would be inv 20° − 2 × 0.5 × tan 20° / (36 − 15) = 0.0149 − 0.0173, and no angle has a
  // negative involute.
  b.doc.objects.at(ring).internal().N = 36;
  const std::string toChild = "Tooth forces with child #" + std::to_string(ring);
  const std::string toParent = "Tooth forces with parent #1";
  const InfoList driver = b.rows(1);
  const InfoList driven = b.rows(ring);
  EXPECT_EQ(value(driver, "Working pressure angle", "Mesh with child #" + std::to_string(ring)),
            "\u2014");
  for (const char* force : {"Tangential Ft", "Radial Fr", "Normal Fn (bearing)"}) {
    EXPECT_EQ(value(driver, force, toChild), "\u2014") << force;
    EXPECT_EQ(value(driven, force, toParent), "\u2014") << force;
  }
  EXPECT_EQ(find(driver, "Axial Fa", toChild), nullptr);
  // Shares and torques do not depend on the pressure angle, so they keep their numbers. The ring's
  // torque follows from the teeth alone: 1 × 36 / 15 = 2.4 N·m.
  EXPECT_EQ(value(driver, "Share of torque", toChild), "100 %");
  EXPECT_EQ(value(driven, "Load share", toParent), "100 %");
  EXPECT_EQ(value(driven, "Torque", "Loads"), "2.4 N\u00B7m");
}

TEST(InfoRows, GearRackGearCarriesTheForceThroughTheRack) {
  Boxes b;
  const int rack = b.add(1, ObjectType::Rack, Connection::Mesh);
  const int g3 = b.add(rack, ObjectType::Gear, Connection::Mesh);
  b.doc.objects.at(g3).angle = 40;
  const InfoList r = b.rows(rack);
  // 1 N·m on the 15 mm pitch radius of the driver.
  EXPECT_EQ(value(r, "Force from pinion", "Loads"), "66.67 N");
  EXPECT_EQ(find(r, "Torque", "Loads"), nullptr);
  EXPECT_EQ(value(r, "Pitch (\u03C0\u00B7m)", "Geometry"), "6.283 mm");
  // 6 rpm on a 15 mm pitch radius: 2π·15·6 = 565.49 mm/min, either way along the rack.
  std::string speed = value(r, "Speed", "Geometry");
  if (!speed.empty() && speed[0] == '-') speed.erase(0, 1);
  EXPECT_EQ(speed, "565.5 mm/min");
  // The rack passes on the full 66.67 N, which on another 15 mm radius is 1 N·m again.
  EXPECT_EQ(value(b.rows(g3), "Torque", "Loads"), "1 N\u00B7m");
}

TEST(InfoRows, AContactRatioBelowOneIsFlaggedInBothBoxes) {
  Boxes b;
  const int g2 = b.add(1, ObjectType::Gear, Connection::Mesh);
  const InfoList sound = b.rows(g2);
  const InfoRow* ratio = find(sound, "Contact ratio", "Mesh with parent #1");
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(ratio->valueClass, "");
  // stod reads the leading number and ignores text after it.
  EXPECT_GT(std::stod(ratio->value), 1);
  // Large shifts on both wheels open the centre distance and shorten the path of contact.
  for (int id : {1, g2}) b.doc.objects.at(id).gear().shift = 1.0;
  const InfoList parent = b.rows(1);
  const InfoList child = b.rows(g2);
  const InfoRow* fromParent =
      find(parent, "Contact ratio", "Mesh with child #" + std::to_string(g2));
  const InfoRow* fromChild = find(child, "Contact ratio", "Mesh with parent #1");
  ASSERT_TRUE(fromParent && fromChild);
  // Reads the solved number, not the rounded text, from the solution left by the last call to
  // rows(). Pairs are keyed by the id of the child.
  EXPECT_LT(b.geo.pairs.at(g2).contactRatio, 1);
  EXPECT_EQ(fromParent->valueClass, kInfoWarn);
  EXPECT_EQ(fromChild->valueClass, kInfoWarn);
  // Both boxes describe the same pair, so their texts must agree.
  EXPECT_EQ(fromParent->value, fromChild->value);
}

TEST(InfoRows, DegenerateLoadsGiveFiniteTextsForEveryType) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything.
    void (*change)(Document&);
  };
  const Case cases[] = {
      {"zero rpm in power mode",
       [](Document& d) {
         // Torque from power is P / ω, which has no finite value at standstill.
         d.drives[0].rpm = 0;
         d.drives[0].load = {LoadMode::Power, 10, {}};
       }},
      {"zero load", [](Document& d) { d.drives[0].load.value = 0; }},
      {"shares summing to 0",
       [](Document& d) {
         // The root has no parent to take a share from, so it is skipped.
         for (auto& [id, o] : d.objects)
           if (id != d.rootId) o.loadShare = 0;
       }},
      {"shares above 1",
       [](Document& d) {
         // Each share is valid by itself. It is the sum over the driver's several children that
         // passes 1.
         for (auto& [id, o] : d.objects)
           if (id != d.rootId) o.loadShare = 0.9;
       }},
      {"every planetary member fixed",
       [](Document& d) {
         // With every member fixed the set has neither an input nor an output to carry speed or
         // torque.
         for (auto& [id, o] : d.objects)
           if (o.is(ObjectType::Planetary))
             o.planetary().roles = {Role::Fixed, Role::Fixed, Role::Fixed, {}};
       }},
  };
  for (const Case& c : cases) {
    Boxes b;
    // Every type hangs directly on gear 1, meshed where the type allows it and otherwise on the
    // axle, so all of them compete for the same drive's load.
    for (ObjectType type : kObjectTypes)
      b.add(1, type, isMeshable(type) ? Connection::Mesh : Connection::Axle);
    // Must come after the children are added, because several changes loop over the objects that
    // exist at that moment.
    c.change(b.doc);
    for (const auto& [id, obj] : b.doc.objects) {
      const InfoList list = b.rows(id);
      // Objects without a solved speed are passed over. kin belongs to this id's call only because
      // rows() ran just before.
      if (!b.kin.find(id)) continue;
      ASSERT_FALSE(list.rows.empty()) << c.name << " #" << id;
      // The space in "-0 " catches a negative zero in front of a unit but lets a real value such
      // as "-0.5 N" through.
      for (const InfoRow& row : list.rows)
        for (const char* bad : {"nan", "inf", "-0 "})
          EXPECT_EQ(row.value.find(bad), std::string::npos)
              << c.name << " #" << id << " " << row.term << ": " << row.value;
    }
  }
}

TEST(InfoRows, NothingForAnUnknownIdAndTheStoreOperation) {
  Boxes b;
  EXPECT_TRUE(b.rows(99).rows.empty());
  testing::StoreBench bench;
  // The bench starts from the same default document, so the store must give the 30 mm found by
  // calling infoRows directly.
  EXPECT_EQ(value(bench.store.infoRows(1), "Reference \u00D8", "Geometry"), "30 mm");
  EXPECT_TRUE(bench.store.infoRows(42).rows.empty());
}

}  // namespace
}  // namespace cw
