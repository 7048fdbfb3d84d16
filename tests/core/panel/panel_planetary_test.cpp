// A planetary set's properties and holes in the side panel: its rows, the teeth edits that keep
// ring = sun + 2 × planet, Auto profile shift, backlash and rim, the roles with a second drive,
// and the sun, planet and ring hole editors.
#include <cmath>

#include <gtest/gtest.h>

#include "core/app/warnings.h"
#include "core/model/mesh_groups.h"
#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::k3d;
using testing::kHoles;
using testing::kProps;
using testing::labels;

using testing::PanelBench;

// The driver with a default planetary set (12 / 9 / 30, 3 planets, module 2) on its axle,
// selected.
struct SetBench : PanelBench {
  int id = add(1, ObjectType::Planetary);
  SetBench() {
    build([&](Document& d) { setConnection(d, id, Connection::Axle); });
    store.select(id);
  }
  const PlanetaryRecord& set() const { return store.doc().objects.at(id).planetary(); }
  const ObjectGeometry& geo() const { return *store.geo().find(id); }
  bool warns(const std::string& text) const {
    const std::vector<std::string> texts = warningTexts(store.doc(), store.geo(), id);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  void chooseRole(const std::string& member, const std::string& value) {
    const RadioGroup& group = *panel.findRow(kProps, member)->radio;
    for (size_t i = 0; i < group.options.size(); ++i)
      if (group.options[i].value == value) chooseRadio(group, i);
  }
  std::string role(const std::string& member) const {
    return panel.findRow(kProps, member)->radio->get();
  }
};

TEST(PanelPlanetary, RowsInOrderWithTheirRangesAndTooltips) {
  SetBench b;
  EXPECT_EQ(b.panel.section(kProps).heading, "Planetary Gear Set properties");
  EXPECT_EQ(labels(b.panel, kProps),
            (std::vector<std::string>{
                "Name (optional):", "Module (M):", "Pressure angle (PA):", "Sun gear (SN):",
                "Planet gears (PN):", "Ring gear (RN):", "Number of planets:",
                "Auto profile shift:", "Backlash:", "Ring rim:", "Planetary setup",
                "Sun Gear:", "Planet Carrier:", "Ring Gear:"}));
  // Field, range and drag range of each count.
  struct Range {
    const char* label;
    double min, max, dragMin, dragMax;
    const char* shown;
  };
  const Range ranges[] = {{"Sun gear (SN):", 4, 300, 4, 200, "12"},
                          {"Planet gears (PN):", 4, 300, 4, 200, "9"},
                          {"Ring gear (RN):", 12, 400, 12, 200, "30"},
                          {"Number of planets:", 1, 12, 1, 8, "3"}};
  for (const Range& r : ranges) {
    const ValueFieldOptions& o = b.field(kProps, r.label).options();
    EXPECT_TRUE(o.integer) << r.label;
    EXPECT_EQ(o.min(), r.min) << r.label;
    EXPECT_EQ(o.max(), r.max) << r.label;
    ASSERT_TRUE(o.drag) << r.label;
    EXPECT_EQ(o.drag->min, r.dragMin) << r.label;
    EXPECT_EQ(o.drag->max, r.dragMax) << r.label;
    EXPECT_EQ(b.field(kProps, r.label).text(), r.shown) << r.label;
  }
  EXPECT_EQ(b.field(kProps, "Backlash:").tooltip(),
            "Circumferential tooth thinning, shared by both meshes of the set");
  EXPECT_EQ(b.field(kProps, "Backlash:").options().drag->max, 1);  // half the module
  EXPECT_EQ(b.field(kProps, "Ring rim:").text(), "6 mm");
  EXPECT_EQ(b.panel.findRow(kProps, "Planetary setup")->kind, RowKind::Heading);
  // Roles of a new set: sun input, carrier output, ring fixed; the options in order.
  EXPECT_EQ(b.role("Sun Gear:"), "input");
  EXPECT_EQ(b.role("Planet Carrier:"), "output");
  EXPECT_EQ(b.role("Ring Gear:"), "fixed");
  std::vector<std::string> options, titles;
  for (const RadioOption& o : b.panel.findRow(kProps, "Ring Gear:")->radio->options) {
    options.push_back(o.value + "=" + o.label);
    titles.push_back(o.title);
  }
  EXPECT_EQ(options, (std::vector<std::string>{"input=Input", "fixed=Fixed", "input2=Drive",
                                               "output=Output"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Driven by the parent / driver", "",
                                              "Driven by its own drive (differential)",
                                              "Children connect here"}));
  // Imperial units show the diametral pitch.
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  EXPECT_NE(b.panel.findRow(kProps, "Diametral pitch (P):"), nullptr);
  EXPECT_EQ(b.panel.findRow(kProps, "Module (M):"), nullptr);
}

TEST(PanelPlanetary, TeethEditsKeepTheRingRule) {
  SetBench b;
  struct Step {
    const char* label;
    const char* typed;
    int sunN, planetN, ringN;
    bool recorded;
  };
  const Step steps[] = {
      {"Sun gear (SN):", "20", 20, 9, 38, true},       // ring = 20 + 2·9
      {"Planet gears (PN):", "10", 20, 10, 40, true},  // ring = 20 + 2·10
      {"Ring gear (RN):", "36", 16, 10, 36, true},     // sun = 36 − 2·10
      {"Ring gear (RN):", "23", 16, 10, 36, false},    // sun 3: refused, nothing recorded
      {"Sun gear (SN):", "2", 4, 10, 24, true},        // held at the field's 4
      {"Sun gear (SN):", "300", 300, 10, 320, true},
      {"Planet gears (PN):", "300", 300, 300, 400, true},  // ring held at 400, not 900
  };
  for (const Step& s : steps) {
    b.wait(2000);  // each edit its own undo step
    const size_t before = b.store.history().pastSize();
    b.type(b.field(kProps, s.label), s.typed);
    EXPECT_EQ(b.set().sunN, s.sunN) << s.label << s.typed;
    EXPECT_EQ(b.set().planetN, s.planetN) << s.label << s.typed;
    EXPECT_EQ(b.set().ringN, s.ringN) << s.label << s.typed;
    EXPECT_EQ(b.store.history().pastSize() > before, s.recorded) << s.label << s.typed;
  }
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("f:" + std::to_string(b.id) + ":planetN"));
  EXPECT_TRUE(b.warns("Ring teeth must equal sun + 2 × planet teeth"));
  // The fields show the counts now in the record, the ring's included.
  EXPECT_EQ(b.field(kProps, "Ring gear (RN):").text(), "400");
}

TEST(PanelPlanetary, FromTheDefaultSetARingOfTwentyIsIgnored) {
  SetBench b;
  b.type(b.field(kProps, "Ring gear (RN):"), "20");
  EXPECT_EQ(b.set().sunN, 12);
  EXPECT_EQ(b.set().ringN, 30);
  // Five planets cannot be spaced equally on 12 + 30 teeth.
  b.type(b.field(kProps, "Number of planets:"), "5");
  EXPECT_EQ(b.set().planets, 5);
  EXPECT_TRUE(b.warns("Planets can't be equally spaced: (Ns+Nr)/n = 8.40 is not a whole number"));
  EXPECT_EQ(b.geo().angles.size(), 5u);
}

TEST(PanelPlanetary, ShiftBacklashRimModuleAndPressureAngleReachTheGeometry) {
  SetBench b;
  const PanelRow& check = *b.panel.findRow(kProps, "Auto profile shift:");
  ASSERT_TRUE(check.check);
  EXPECT_TRUE(check.check->get());
  EXPECT_NEAR(b.geo().a, 22.2921, 5e-5);
  // Ring rim 8 on the shifted ring: r + m·(1.25 + xr) + 8 = 30 + 2·(1.25 + 1.2453) + 8.
  b.type(b.field(kProps, "Ring rim:"), "8");
  EXPECT_EQ(b.set().rim, 8);
  EXPECT_NEAR(b.geo().rOut, 42.9906, 5e-4);
  // Without the shift: carrier radius (12 + 9)·2/2 = 21, ring root 32.5, rim 32.5 + 8.
  check.check->set(false);
  EXPECT_FALSE(b.set().autoShift);
  EXPECT_NEAR(b.geo().a, 21, 1e-9);
  EXPECT_NEAR(b.geo().rOut, 40.5, 1e-9);
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("f:" + std::to_string(b.id) + ":autoShift"));

  b.type(b.field(kProps, "Backlash:"), "0.2");
  EXPECT_EQ(b.set().backlash, 0.2);
  EXPECT_GT(b.geo().set->lagPlanet, 0);
  EXPECT_GT(b.geo().set->lagRing, 0);
  b.type(b.field(kProps, "Backlash:"), "9");
  EXPECT_EQ(b.set().backlash, 5);

  // Module and pressure angle are the set's own; the driver on whose axle it sits keeps its.
  b.type(b.field(kProps, "Module (M):"), "3");
  EXPECT_EQ(b.set().module, 3);
  EXPECT_EQ(b.store.doc().objects.at(1).gear().module, 2);
  EXPECT_NEAR(b.geo().a, 3 * 21.0 / 2, 1e-9);
  b.type(b.field(kProps, "Pressure angle (PA):"), "25");
  EXPECT_NEAR(b.set().pressureAngle, degrees(25), 1e-12);
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().pressureAngle, degrees(20), 1e-12);
}

TEST(PanelPlanetary, RolesAndTheSecondDrive) {
  SetBench b;
  // Driving the ring makes a second drive with its own block and "Remove drive".
  b.chooseRole("Ring Gear:", "input2");
  EXPECT_EQ(b.set().roles.ring, Role::Input2);
  ASSERT_EQ(b.store.doc().drives.size(), 2u);
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("f:" + std::to_string(b.id) + ":roles"));
  const std::vector<const PanelRow*> second = b.panel.driveRows(1);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0]->label, "Drive 2: #" + std::to_string(b.id) + " Ring Gear");
  const PanelButton* remove = nullptr;
  for (const PanelRow* r : second)
    for (const PanelButton& button : r->buttons)
      if (button.text == "Remove drive") remove = &button;
  ASSERT_NE(remove, nullptr);
  pressButton(*remove);
  EXPECT_EQ(b.set().roles.ring, Role::Fixed);
  EXPECT_EQ(b.store.doc().drives.size(), 1u);
  EXPECT_EQ(b.role("Ring Gear:"), "fixed");

  // Making the ring the output hands its fixed role to the carrier that was the output.
  b.chooseRole("Ring Gear:", "output");
  EXPECT_EQ(b.role("Ring Gear:"), "output");
  EXPECT_EQ(b.role("Planet Carrier:"), "fixed");
  EXPECT_EQ(b.role("Sun Gear:"), "input");
  // Sun input, carrier held: the ring turns at −12/30 of the sun.
  const ObjectState* st = b.store.kin().find(b.id);
  ASSERT_TRUE(st && st->ring && st->sun);
  EXPECT_NEAR(formRate(*st->ring, {1}) / formRate(*st->sun, {1}), -12.0 / 30, 1e-9);
}

TEST(PanelPlanetary, HoleEditorsOfSunPlanetsAndRing) {
  SetBench b;
  EXPECT_EQ(labels(b.panel, kHoles),
            (std::vector<std::string>{
                "Sun gear hole", "Type:", "Diameter:", "Planet gear holes",
                "Type:", "Diameter:", "Ring gear screw holes",
                "Number of holes:", "Bolt circle radius:", "Hole diameter:", "Rotation:"}));
  // The first Diameter row is the sun's (Ø 4), the second the planets' (Ø 3).
  EXPECT_EQ(b.field(kHoles, "Diameter:").text(), "4 mm");
  const auto rows = [&](const std::string& label) {
    std::vector<PanelRow*> out;
    for (const auto& r : b.panel.section(kHoles).rows)
      if (r->label == label) out.push_back(r.get());
    return out;
  };
  ASSERT_EQ(rows("Diameter:").size(), 2u);
  EXPECT_EQ(rows("Diameter:")[1]->field()->text(), "3 mm");
  b.type(*rows("Diameter:")[1]->field(), "2");
  EXPECT_EQ(b.set().planetHole.d, std::optional<double>(2));
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("hole:" + std::to_string(b.id) + ":Planet gear holes"));
  const SelectRow& sunType = *rows("Type:")[0]->select;
  for (size_t i = 0; i < sunType.options.size(); ++i)
    if (sunType.options[i].value == "hex") chooseSelect(sunType, i);
  EXPECT_EQ(b.set().sunHole.type, HoleType::Hex);
  EXPECT_EQ(b.set().planetHole.type, HoleType::Round);

  // Six ring screws go midway between ring root + 1.6 + 0.8 and rim − 1.6 − 0.8, with a
  // diameter of 0.9 of that span (under 3 mm here).
  b.type(b.field(kHoles, "Number of holes:"), "6");
  const double lo = 34.8101 + 2.4, hi = 40.9906 - 2.4;
  const ScrewCircle& screws = b.set().ringScrews;
  EXPECT_EQ(screws.count, 6);
  EXPECT_NEAR(screws.r, (lo + hi) / 2, 5e-4);
  EXPECT_NEAR(screws.d, 0.9 * (hi - lo), 5e-4);
  ASSERT_TRUE(b.geo().ringHoles);
  EXPECT_FALSE(b.geo().ringHoles->screwsDropped);
  EXPECT_EQ(b.geo().ringHoles->loops.size(), 6u);
  const PanelRow& note = *b.panel.section(kHoles).rows.back();
  EXPECT_TRUE(note.hidden);
  // Too deep in the rim: left out, with the note and the set's warning.
  b.type(b.field(kHoles, "Bolt circle radius:"), "36");
  EXPECT_TRUE(b.geo().ringHoles->screwsDropped);
  EXPECT_FALSE(note.hidden);
  EXPECT_TRUE(b.warns("No room for the ring gear screw holes: left out"));
}

// The set's one helix carries the tooth form of sun, planets and ring alike; its hand is the
// sun's and the planets and ring take the other.
TEST(PanelPlanetary3d, HelixRowsWriteTheSetsOneHelix) {
  SetBench b;
  b.store.setViewMode(ViewMode::Solid);
  EXPECT_EQ(b.panel.section(k3d).heading, "Planetary Gear Set 3D properties");
  EXPECT_EQ(labels(b.panel, k3d),
            (std::vector<std::string>{
                "The tooth form is shared by the whole set; hands follow the meshes.",
                "Tooth form:", "Face width (all):"}));
  const double spurCarrier = b.geo().set->a;

  chooseRadio(*b.panel.findRow(k3d, "Tooth form:")->radio, 1);  // helical
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("f:" + std::to_string(b.id) + ":helix:form"));
  EXPECT_EQ(b.set().helix.form, HelixForm::Helical);
  const std::vector<std::string> rows = labels(b.panel, k3d);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2], "Helix angle:");
  EXPECT_EQ(rows[3], "Hand (sun):");
  EXPECT_EQ(rows[5], "Face width (all):");
  EXPECT_NE(rows[4].find("Helical teeth"), std::string::npos);  // the helix note
  ValueField& angle = b.field(k3d, "Helix angle:");
  EXPECT_NE(angle.options().title.find("Shared by the whole set."), std::string::npos);

  b.type(angle, "30");
  EXPECT_NEAR(b.set().helix.angle, degrees(30), 1e-12);
  // Every wheel of the set widens by 1 / cos β: the carrier grows with sun and planets.
  EXPECT_GT(b.geo().set->a, spurCarrier * 1.1);

  chooseRadio(*b.panel.findRow(k3d, "Hand (sun):")->radio, 1);  // left
  const TrainObject& set = b.store.doc().objects.at(b.id);
  EXPECT_EQ(memberHand(set, SetWheel::Sun), Hand::Left);
  EXPECT_EQ(memberHand(set, SetWheel::Planet), Hand::Right);
  EXPECT_EQ(memberHand(set, SetWheel::Ring), Hand::Right);

  b.type(b.field(k3d, "Face width (all):"), "14");
  EXPECT_EQ(b.set().thickness, 14);
  EXPECT_EQ(b.store.history().lastKey(),
            std::optional<std::string>("f:" + std::to_string(b.id) + ":thickness"));
}

}  // namespace
}  // namespace cw
