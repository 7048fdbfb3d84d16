// The properties section of gears, internal gears and racks: rows, teeth, module and pitch
// diameter edits, the no-undercut button and the helix note.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/model/mesh_groups.h"
#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::k3d;
using testing::kHoles;
using testing::kProps;
using testing::labels;

using testing::PanelBench;

// Gives the gear and its mesh group helical teeth of angle beta, in the unit degrees() returns.
// The two empty changes leave the remaining helix values alone. It edits the document directly,
// not through the panel's fields.
void makeHelical(PanelBench& b, int id, double beta) {
  b.build([&](Document& d) {
    spreadHelix(d, id, HelixChanges{HelixForm::Helical, beta, std::nullopt, std::nullopt});
  });
}

TEST(PanelProperties, RowsOfEachTypeInOrder) {
  PanelBench b;
  const int ring = b.add(1, ObjectType::Internal);
  const int rack = b.add(1, ObjectType::Rack);
  // The rows of a gear, reused for the ring, which adds only its rim. The helix note is hidden for
  // spur teeth and so is not listed.
  const std::vector<std::string> wheel = {"Name (optional):",
                                          "Number of teeth (N):",
                                          "Module (M):",
                                          "Pitch diameter (D):",
                                          "* Shift + Enter: modifies the module",
                                          "Pressure angle (PA):",
                                          "Profile shift (x):",
                                          "Backlash:"};
  b.store.select(1);
  EXPECT_EQ(b.panel.section(kProps).heading, "Spur Gear properties");
  EXPECT_EQ(labels(b.panel, kProps), wheel);

  b.store.select(ring);
  EXPECT_EQ(b.panel.section(kProps).heading, "Internal Gear properties");
  std::vector<std::string> ringRows = wheel;
  ringRows.push_back("Rim thickness:");
  EXPECT_EQ(labels(b.panel, kProps), ringRows);
  // The drag range is an option of its own, apart from the typed range, whose lower end depends on
  // the meshing pinion.
  EXPECT_EQ(b.field(kProps, "Number of teeth (N):").options().drag->min, 12);

  b.store.select(rack);
  // A new rack starts with automatic ends, hence the margin row; the length row takes its place in
  // another display mode.
  EXPECT_EQ(labels(b.panel, kProps),
            (std::vector<std::string>{"Name (optional):", "Rack ends:", "End margin:",
                                      "Module (M):", "Pressure angle (PA):", "Body height:"}));
  EXPECT_TRUE(b.panel.section(SectionId::Holes).hidden);  // a rack has no hole editors

  // Imperial: the diametral pitch and its note.
  b.store.select(1);
  // Changing units relabels rows in place: 2 and 4 are the positions of the module row and its
  // note in the list above.
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  const std::vector<std::string> imperial = labels(b.panel, kProps);
  EXPECT_EQ(imperial[2], "Diametral pitch (P):");
  EXPECT_EQ(imperial[4], "* Shift + Enter: modifies the diametral pitch");
}

TEST(PanelProperties, ShiftEnterInTheTeethKeepsThePitchDiameter) {
  PanelBench b;
  const int child = b.add(1, ObjectType::Gear);
  // A helix makes the diameter N · m / cos β, so the test shows that the kept diameter includes
  // the cosine.
  makeHelical(b, 1, degrees(20));
  b.store.select(1);
  ValueField& teeth = b.field(kProps, "Number of teeth (N):");
  EXPECT_EQ(teeth.tooltip(), "Shift+Enter keeps the pitch diameter (changes the module)");
  ValueField& diameter = b.field(kProps, "Pitch diameter (D):");
  EXPECT_EQ(diameter.text(), "31.9253 mm");  // 2 / cos 20° × 15

  // The last argument is Shift. The module becomes 2 · 15 / 30 = 1, and the unchanged angle
  // cancels out.
  b.type(teeth, "30", true);
  const Document& doc = b.store.doc();
  EXPECT_EQ(doc.objects.at(1).gear().N, 30);
  EXPECT_NEAR(doc.objects.at(1).gear().module, 1, 1e-12);
  EXPECT_NEAR(doc.objects.at(child).gear().module, 1, 1e-12);  // the whole mesh group
  EXPECT_EQ(diameter.text(), "31.9253 mm");
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:N"));

  // Plain Enter changes the teeth alone.
  b.type(teeth, "40");
  // The diameter is free to follow here: 40 · 1 / cos 20° is about 42.57 mm.
  EXPECT_EQ(doc.objects.at(1).gear().N, 40);
  EXPECT_NEAR(doc.objects.at(1).gear().module, 1, 1e-12);
}

TEST(PanelProperties, PitchDiameterSetsTeethOrModule) {
  PanelBench b;
  ValueField& diameter = b.field(kProps, "Pitch diameter (D):");
  // Plain Enter solves for the teeth: 50 / 2 = 25, with the module untouched.
  b.type(diameter, "50");
  EXPECT_EQ(b.store.doc().objects.at(1).gear().N, 25);
  EXPECT_EQ(b.store.doc().objects.at(1).gear().module, 2);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:D"));

  // Puts back 15 teeth while the module is still 2, so that Shift+Enter has to reach 50 mm through
  // the module alone.
  b.build([](Document& d) { d.objects.at(1).gear().N = 15; });
  b.type(diameter, "50", true);
  EXPECT_EQ(b.store.doc().objects.at(1).gear().N, 15);
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().module, 50.0 / 15, 1e-12);

  // A diameter asking for more teeth than the range allows takes the largest count.
  b.type(diameter, "5000");
  // 5000 / (50 / 15) would be 1500 teeth.
  EXPECT_EQ(b.store.doc().objects.at(1).gear().N, 400);
}

TEST(PanelProperties, TeethFieldClampsToItsRangeAndRefusesText) {
  PanelBench b;
  const int ring = b.add(1, ObjectType::Internal);
  b.add(ring, ObjectType::Gear);  // a 15-tooth pinion: the ring needs at least 16
  b.store.select(ring);
  ValueField& teeth = b.field(kProps, "Number of teeth (N):");
  // The lower limit is the pinion's 15 teeth plus one, so 3 becomes 16 rather than being refused.
  b.type(teeth, "3");
  EXPECT_EQ(b.store.doc().objects.at(ring).internal().N, 16);
  b.type(teeth, "500");
  EXPECT_EQ(b.store.doc().objects.at(ring).internal().N, 400);
  // A full copy, not a reference, so the comparison below covers the whole document.
  const Document before = b.store.doc();
  // Text that is no number is unlike a number out of range: the field flags an error and nothing
  // is written, where 3 and 500 were moved into the range.
  teeth.focusIn();
  teeth.editText("many");
  teeth.pressEnter(false, b.now());
  EXPECT_TRUE(teeth.hasError());
  EXPECT_EQ(b.store.doc(), before);
}

TEST(PanelProperties, ModuleStepsInBothUnitSystems) {
  struct Case {
    double module;
    int direction;
    bool imperial;
    double expected;
  };
  // The step size depends on the value and the direction: 2 goes up by 1 but down by 0.2. Steps
  // are added without snapping to a grid, so 1.1 goes down to 0.9. The module stops at 0.05. In
  // imperial units the pitch 25.4 / m is stepped instead, by 1, 0.5, 0.2 or 0.1 as it gets
  // smaller, and stops at 0.5.
  const Case cases[] = {{0.9, 1, false, 1},
                        {1.8, 1, false, 2},
                        {2, 1, false, 3},
                        {1.1, -1, false, 0.9},
                        {2, -1, false, 1.8},
                        {3, -1, false, 2},
                        {0.1, -1, false, 0.05},
                        {0.05, -1, false, 0.05},
                        // Imperial steps the pitch: 12.7 → 11.7 is a larger module.
                        {2, 1, true, 25.4 / 11.7},
                        {2, -1, true, 25.4 / 13.7},
                        {25.4 / 8, 1, true, 25.4 / 7.5},
                        {25.4 / 4, -1, true, 25.4 / 4.2},
                        {25.4 / 0.6, 1, true, 25.4 / 0.5},
                        {25.4 / 0.5, 1, true, 25.4 / 0.5}};
  for (const Case& c : cases)
    EXPECT_NEAR(moduleStep(c.module, c.direction, c.imperial), c.expected, 1e-9)
        << c.module << " " << c.direction << " " << c.imperial;

  // Through the field: the steppers step the mesh group, Shift makes no difference.
  PanelBench b;
  const int child = b.add(1, ObjectType::Gear);
  b.store.select(1);
  // Shift is held, yet the module goes from 2 to 3, the same step as without it. The child is read
  // to show that the mesh group moves together.
  b.field(kProps, "Module (M):").arrowKey(1, true);
  EXPECT_EQ(b.store.doc().objects.at(child).gear().module, 3);
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  // Returns the group to module 2 after the step to 3, so the pitch starts at 25.4 / 2 = 12.7.
  b.build([](Document& d) { setInMeshGroup(d, 1, "module", 2); });
  ValueField& pitch = b.field(kProps, "Diametral pitch (P):");
  EXPECT_EQ(pitch.text(), "12.7 1/in");
  // The up arrow means a larger module, so the pitch shown goes down: 25.4 / 11.7 = 2.1709.
  pitch.arrowKey(1, false);
  EXPECT_EQ(pitch.text(), "11.7 1/in");
  EXPECT_NEAR(b.store.doc().objects.at(child).gear().module, 2.1709401709, 1e-9);
  b.type(pitch, "0");  // no pitch: nothing changes
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().module, 2.1709401709, 1e-9);
}

TEST(PanelProperties, PressureAngleStepsHalfADegree) {
  PanelBench b;
  ValueField& pa = b.field(kProps, "Pressure angle (PA):");
  pa.arrowKey(1, false);
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().pressureAngle, degrees(20.5), 1e-12);
  // Shift makes the step ten times larger, 5 degrees, counted from the 20.5 already reached.
  pa.arrowKey(1, true);
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().pressureAngle, degrees(25.5), 1e-12);
  // 50 is above the range and is held at 35 degrees.
  b.type(pa, "50");
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().pressureAngle, degrees(35), 1e-12);
}

TEST(PanelProperties, NoUndercutButtonSetsTheMinimumShift) {
  PanelBench b;
  b.build([](Document& d) { d.objects.at(1).gear().N = 8; });
  ValueField& shift = b.field(kProps, "Profile shift (x):");
  // Stops the test here if the button is absent, since buttons[0] is used below.
  ASSERT_EQ(shift.options().buttons.size(), 1u);
  EXPECT_EQ(shift.options().buttons[0].text, "No undercut");
  shift.options().buttons[0].action();
  // 1 − 8·sin²20°/2 = 0.5320
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().shift, 0.532, 1e-12);
  // The exact shift is 0.53209. Both the record and the field hold it rounded to three decimals.
  EXPECT_EQ(shift.text(), "0.532");
  // The rounded shift is slightly below the exact minimum, and the gear must still have no
  // finding.
  EXPECT_EQ(b.store.geo().findings.count(1), 0u);

  // Helical at 30°: transverse α = atan(tan 20° / cos 30°) = 22.796°, so
  // (1 − 8·sin²(22.796°)/2) / cos 30° = 0.3995 / 0.8660 = 0.4613.
  makeHelical(b, 1, degrees(30));
  // The button works from the teeth and the helix, not from the present shift: 0.532 is replaced
  // by 0.461, not added to.
  shift.options().buttons[0].action();
  EXPECT_NEAR(b.store.doc().objects.at(1).gear().shift, 0.461, 1e-12);
}

TEST(PanelProperties, HelixNoteFollowsTheToothForm) {
  PanelBench b;
  // The note is the section's last row even for spur teeth, where it is only hidden.
  const PanelRow& note = *b.panel.section(kProps).rows.back();
  EXPECT_TRUE(note.hidden);
  makeHelical(b, 1, degrees(20));
  // Looked up again, because the helix edit may have changed the rows.
  const PanelRow& helical = *b.panel.section(kProps).rows.back();
  EXPECT_FALSE(helical.hidden);
  EXPECT_EQ(helical.textClass, "warn");
  EXPECT_EQ(helical.label,
            "Helical teeth (\u03B2 = 20 deg): every diameter and centre distance here is 1 / cos "
            "\u03B2 larger than the normal module gives. Tooth form and angle are 3D settings.");
  b.build([](Document& d) {
    spreadHelix(d, 1,
                HelixChanges{HelixForm::Herringbone, degrees(12.25), std::nullopt, std::nullopt});
  });
  // The angle is shown with one decimal, 12.25 as 12.3. The 32 counts bytes, of which β takes two,
  // and ends the comparison right after "deg".
  EXPECT_EQ(b.panel.section(kProps).rows.back()->label.substr(0, 32),
            "Herringbone teeth (\u03B2 = 12.3 deg");
}

TEST(PanelProperties, NameIsATextRow) {
  PanelBench b;
  TextRow& name = *b.panel.findRow(kProps, "Name (optional):")->textRow;
  // A text row takes its value on Enter, so focus, text and Enter are sent in that order.
  name.focusIn();
  name.editText("Main drive");
  name.pressEnter();
  EXPECT_EQ(b.store.doc().objects.at(1).name, "Main drive");
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:name"));

  // A pasted text longer than a name may be is cut where a character ends.
  std::string pasted;
  // Each é is two bytes in UTF-8, so a cut at a wrong byte would split one.
  for (int i = 0; i < 10000; ++i) pasted += "\u00E9";
  name.focusIn();
  name.editText(pasted);
  name.pressEnter();
  // substr counts bytes, so this is kMaxTextLength whole characters: the limit is not a byte
  // count.
  EXPECT_EQ(b.store.doc().objects.at(1).name, pasted.substr(0, 2 * kMaxTextLength));
}

TEST(PanelProperties, RackEndsSwitchTheLengthRows) {
  PanelBench b;
  const int rack = b.add(1, ObjectType::Rack);
  b.store.select(rack);
  const RadioGroup& ends = *b.panel.findRow(kProps, "Rack ends:")->radio;
  // This field belongs to the automatic display and must not be used once the ends are switched
  // below, when its row is gone.
  ValueField& margin = b.field(kProps, "End margin:");
  // Auto: the rack window's margin, with the whole teeth it spans.
  const RackWindow& window = b.store.kin().find(rack)->rack->window;
  // The text also gives the tooth count, so the plain number is read through the field's getter
  // instead.
  EXPECT_NE(margin.text().find(" teeth)"), std::string::npos);
  EXPECT_NEAR(margin.options().get(), window.autoMargin, 1e-12);
  b.type(margin, "30");
  EXPECT_EQ(b.store.doc().objects.at(rack).rack().endMargin, std::optional<double>(30));
  // The button drops the typed margin, and the rack goes back to the window's automatic one.
  margin.options().buttons[0].action();
  EXPECT_FALSE(b.store.doc().objects.at(rack).rack().endMargin);

  // Index 2 is the display by length. The rack was the first object added, so its id in the undo
  // key is 2.
  chooseRadio(ends, 2);
  EXPECT_EQ(b.store.doc().objects.at(rack).rack().display, RackDisplay::Length);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:2:rackDisplay"));
  EXPECT_EQ(b.panel.findRow(kProps, "End margin:"), nullptr);
  // This row exists only after the switch, so it is looked up here. 2000 teeth are held at 1000.
  b.type(b.field(kProps, "Length (teeth):"), "2000");
  EXPECT_EQ(b.store.doc().objects.at(rack).rack().teeth, 1000);
}

}  // namespace
}  // namespace cw
