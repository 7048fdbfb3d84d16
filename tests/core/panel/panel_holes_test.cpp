// The holes section (hole and screw editors) and the 3D properties of gears.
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

// Returns the first "Type:" row of the holes section. The row must exist, so the selected object
// needs a hole editor; a ring gear has none. Callers fetch it again after a change rather than
// keep it.
const SelectRow& typeSelect(const Panel& panel) { return *panel.findRow(kHoles, "Type:")->select; }

// Picks the option by its stored value, such as "dflat", not by the text shown. A value that
// matches nothing selects nothing and the previous type stays. The loop goes on reading the
// options after the choice, so the row has to outlive the change it sets off.
void chooseHoleType(const Panel& panel, const std::string& value) {
  const SelectRow& select = typeSelect(panel);
  for (size_t i = 0; i < select.options.size(); ++i)
    if (select.options[i].value == value) chooseSelect(select, i);
}

TEST(PanelHoles, HoleEditorRowsFollowTheType) {
  PanelBench b;
  EXPECT_EQ(b.panel.section(kHoles).heading, "Holes & shaft joints");
  std::vector<std::string> texts;
  for (const SelectOption& o : typeSelect(b.panel).options) texts.push_back(o.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"None", "Round", "D-flat", "Double-D", "Keyway (DIN 6885)",
                                      "Hex", "Square", "Nut traps (ISO 4032)"}));
  // The screw rows follow the centre hole's rows for every type, "none" included.
  const std::vector<std::string> screws = {
      "Screw holes", "Number of holes:", "Bolt circle radius:", "Hole diameter:", "Rotation:"};
  struct Case {
    std::string type;
    std::vector<std::string> rows;  // after the heading and "Type:"
  };
  // Each case differs from the type before it, starting from the default round hole, so each
  // choice is a real edit.
  const Case cases[] = {
      {"none", {}},
      {"round", {"Diameter:"}},
      {"dflat", {"Diameter:", "Across the D:", "Rotation:"}},
      {"doubleD", {"Diameter:", "Across flats:", "Rotation:"}},
      {"keyway", {"Diameter:", "Rotation:", "Key size follows DIN 6885 for the bore diameter."}},
      {"hex", {"Across flats:", "Rotation:"}},
      {"square", {"Across flats:", "Rotation:"}},
      {"nutTrap",
       {"Nut size:", "Count:", "Bolt circle \u00D8:", "Centre bore \u00D8:", "Clearance:",
        "Rotation:"}},
  };
  for (const Case& c : cases) {
    chooseHoleType(b.panel, c.type);
    // The undo key holds the object id and the editor's heading but not the type, so it reads the
    // same for every case.
    EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("hole:1:Center hole"));
    std::vector<std::string> expected = {"Center hole", "Type:"};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    expected.insert(expected.end(), screws.begin(), screws.end());
    // The hidden warning note is the section's last row, yet it is not expected here: labels lists
    // visible rows only.
    EXPECT_EQ(labels(b.panel, kHoles), expected) << c.type;
    EXPECT_EQ(typeSelect(b.panel).options[selectedIndex(typeSelect(b.panel))].value, c.type);
  }
  // The other values were kept through every change of type.
  EXPECT_EQ(b.store.doc().objects.at(1).gear().hole.d, std::optional<double>(5));
}

TEST(PanelHoles, UnsetValuesShowTheShapesDefaults) {
  PanelBench b;
  b.build([](Document& d) { d.objects.at(1).gear().hole = Hole{}; });  // no diameter at all
  // Sets None explicitly, whatever type an empty Hole has, so that choosing the nut trap below is
  // a change of type.
  b.build([](Document& d) { d.objects.at(1).gear().hole.type = HoleType::None; });
  chooseHoleType(b.panel, "nutTrap");
  // Returns a copy read from the store at each call, so every check sees the record as the last
  // edit left it.
  auto hole = [&b] { return b.store.doc().objects.at(1).gear().hole; };
  EXPECT_EQ(hole().d, std::optional<double>(5));  // set when choosing, as the record had none
  // The count stays unset in the record although its field shows 1 below: showing a default does
  // not write it.
  EXPECT_FALSE(hole().count);
  const SelectRow& size = *b.panel.findRow(kHoles, "Nut size:")->select;
  EXPECT_EQ(size.options[selectedIndex(size)].text, "M3 (s 5.5)");
  EXPECT_EQ(size.options.front().text, "M2 (s 4)");
  EXPECT_EQ(b.field(kHoles, "Count:").text(), "1");
  EXPECT_EQ(b.field(kHoles, "Bolt circle \u00D8:").text(), "0 mm");
  EXPECT_EQ(b.field(kHoles, "Bolt circle \u00D8:").tooltip(), "0 = one nut at the centre");
  EXPECT_EQ(b.field(kHoles, "Centre bore \u00D8:").text(), "0 mm");
  EXPECT_EQ(b.field(kHoles, "Clearance:").text(), "0.2 mm");

  // 30 is above the field's range and is held at 24.
  b.type(b.field(kHoles, "Count:"), "30");
  EXPECT_EQ(hole().count, std::optional<int>(24));
  // The list starts at M2 and index 4 is M5. The record keeps the bare size name, without the
  // width shown in the option's text.
  chooseSelect(size, 4);
  EXPECT_EQ(hole().size, std::optional<std::string>("M5"));

  // The flats have no value of their own, so both defaults follow the diameter, still 5 here. They
  // are checked before the diameter is typed over below.
  chooseHoleType(b.panel, "dflat");
  EXPECT_EQ(b.field(kHoles, "Across the D:").text(), "4.25 mm");  // 0.85 × 5
  chooseHoleType(b.panel, "doubleD");
  EXPECT_EQ(b.field(kHoles, "Across flats:").text(), "3.5 mm");  // 0.7 × 5
  b.type(b.field(kHoles, "Diameter:"), "-4");
  EXPECT_EQ(hole().d, std::optional<double>(0));  // lengths stop at 0
}

TEST(PanelHoles, ScrewCountProposesACircleThatFits) {
  PanelBench b;
  // The default gear: 15 teeth, module 2, root radius 12.5, a round Ø 5 centre hole.
  // Margin 0.8; inner limit 2.5 + 0.8 = 3.3, outer 12.5 − 1.6 − 0.8 = 10.1: radius 6.7.
  ValueField& count = b.field(kHoles, "Number of holes:");
  EXPECT_EQ(count.tooltip(), "0 = no screw holes");
  // Only the count is typed. The radius and the diameter are filled in by the same edit, under the
  // one undo key checked below.
  b.type(count, "4");
  auto screws = [&b] { return b.store.doc().objects.at(1).gear().screws; };
  EXPECT_EQ(screws().count, 4);
  EXPECT_NEAR(screws().r, 6.7, 1e-9);
  EXPECT_NEAR(screws().d, 3, 1e-12);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("screws:1:Screw holes"));
  EXPECT_EQ(b.field(kHoles, "Bolt circle radius:").text(), "6.7 mm");

  // Without a centre hole a fresh circle lies midway between 0.8 and 10.1.
  chooseHoleType(b.panel, "none");
  // The circle has to be cleared first: the radius 6.7 from above still fits, and a fitting radius
  // would be kept instead of a new one proposed.
  b.build([](Document& d) { d.objects.at(1).gear().screws = ScrewCircle{}; });
  b.type(b.field(kHoles, "Number of holes:"), "3");
  // (0.8 + 10.1) / 2 = 5.45.
  EXPECT_NEAR(screws().r, 5.45, 1e-9);

  // A radius that still fits is kept; a larger diameter shrinks to the suggestion.
  b.type(b.field(kHoles, "Bolt circle radius:"), "8");
  b.type(b.field(kHoles, "Hole diameter:"), "4");
  // Typing the count is what refits the circle, so it comes after the radius and the diameter.
  // Radius 8 lies between 0.8 and 10.1 and stays, while the diameter goes from 4 back to 3.
  b.type(b.field(kHoles, "Number of holes:"), "5");
  EXPECT_NEAR(screws().r, 8, 1e-12);
  EXPECT_NEAR(screws().d, 3, 1e-12);
  // An arrow step without Shift is 0.1 mm, and the stepped diameter is not pulled back to the
  // suggestion of 3.
  b.field(kHoles, "Hole diameter:").arrowKey(1, false);
  EXPECT_NEAR(screws().d, 3.1, 1e-12);
}

TEST(PanelHoles, WarningNoteWhileTheScrewHolesAreLeftOut) {
  PanelBench b;
  // The note is the last row and exists even with no screws. The same row is watched through the
  // whole test, so edits must toggle its hidden flag rather than replace it.
  const PanelRow& note = *b.panel.section(kHoles).rows.back();
  EXPECT_EQ(note.label,
            "These holes don't fit: too close to the teeth, the centre hole or each other. They "
            "are left out.");
  EXPECT_EQ(note.textClass, "warn");
  EXPECT_TRUE(note.hidden);
  // Two Ø 3 holes on radius 5 clear the Ø 5 centre hole by 1 ≥ 0.8; on radius 4 they do not.
  b.build([](Document& d) { d.objects.at(1).gear().screws = ScrewCircle{2, 5, 3, 0, {}}; });
  EXPECT_TRUE(note.hidden);
  // The gap is now 4 − 1.5 − 2.5 = 0, under the margin of 0.8. Unlike a new count, a typed radius
  // is taken as it is, which is how the circle can end up not fitting.
  b.type(b.field(kHoles, "Bolt circle radius:"), "4");
  EXPECT_FALSE(note.hidden);
  // The object's warning list must agree with the panel's note, and hold nothing else.
  EXPECT_EQ(warningTexts(b.store.doc(), b.store.geo(), 1),
            std::vector<std::string>{"No room for the screw holes: left out"});
}

TEST(PanelHoles, RingGearHasRimScrewHolesOnly) {
  PanelBench b;
  const int ring = b.add(1, ObjectType::Internal);
  b.store.select(ring);
  // A ring has no centre hole, so there is no "Type:" row and the section opens with the screw
  // rows.
  EXPECT_EQ(labels(b.panel, kHoles),
            (std::vector<std::string>{"Rim screw holes", "Number of holes:", "Bolt circle radius:",
                                      "Hole diameter:", "Rotation:"}));
  b.type(b.field(kHoles, "Number of holes:"), "6");
  // Looked up after the count is typed, so it describes the ring with its screw holes.
  const ObjectGeometry& g = *b.store.geo().find(ring);
  // Midway between rf + 1.6 + 0.8 and rOut − 1.6 − 0.8.
  EXPECT_NEAR(b.store.doc().objects.at(ring).internal().screws.r, (g.rf + 2.4 + g.rOut - 2.4) / 2,
              1e-9);
  ASSERT_TRUE(g.holes);
  EXPECT_FALSE(g.holes->screwsDropped);
  // One loop for each of the six screw holes, with none for a centre hole.
  EXPECT_EQ(g.holes->loops.size(), 6u);
}

TEST(Panel3d, ToothFormSpreadsOverTheMeshGroup) {
  PanelBench b;
  const int child = b.add(1, ObjectType::Gear);
  b.store.select(1);
  b.store.setViewMode(ViewMode::Solid);
  const SectionId s = SectionId::Properties3d;
  EXPECT_EQ(b.panel.section(s).heading, "Spur Gear 3D properties");
  // A spur form has no helix rows; angle, hand and groove appear only once the form is changed
  // below.
  EXPECT_EQ(labels(b.panel, s),
            (std::vector<std::string>{
                "The tooth form is shared by every gear meshing with it; hands follow the meshes.",
                "Tooth form:", "Face width:"}));
  // The undo key names the selected gear alone, though the edit reaches the child as well.
  chooseRadio(*b.panel.findRow(s, "Tooth form:")->radio, 2);  // double helical
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:helix:form"));
  const Document& doc = b.store.doc();
  EXPECT_EQ(doc.objects.at(child).helix().form, HelixForm::Double);
  // The new rows go in after the hint and the form, at indices 0 and 1, which pushes "Face width:"
  // down.
  EXPECT_EQ(labels(b.panel, s)[2], "Helix angle:");
  EXPECT_EQ(labels(b.panel, s)[3], "Hand:");
  EXPECT_EQ(labels(b.panel, s)[4], "Groove width:");

  // 60 is held at 45 degrees. It is read from the child to show that the angle spreads over the
  // mesh too.
  b.type(b.field(s, "Helix angle:"), "60");
  EXPECT_NEAR(doc.objects.at(child).helix().angle, degrees(45), 1e-12);
  chooseRadio(*b.panel.findRow(s, "Hand:")->radio, 1);
  EXPECT_EQ(doc.objects.at(1).helix().hand, Hand::Left);
  EXPECT_EQ(doc.objects.at(child).helix().hand, Hand::Right);  // external meshes flip it

  // With no gap in the record the field shows a default taken from the face width, so this must
  // run before the width is changed to 12 below.
  ValueField& groove = b.field(s, "Groove width:");
  EXPECT_EQ(groove.text(), "1.5 mm");  // a quarter of the 6 mm face
  b.type(groove, "2");
  EXPECT_EQ(doc.objects.at(child).helix().gap, std::optional<double>(2));
  // The button clears the gap back to unset, for the child as well, instead of storing the default
  // as a number.
  groove.options().buttons[0].action();
  EXPECT_FALSE(doc.objects.at(child).helix().gap);

  b.type(b.field(s, "Face width:"), "12");
  EXPECT_EQ(doc.objects.at(1).gear().thickness, 12);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:thickness"));
}

}  // namespace
}  // namespace cw
