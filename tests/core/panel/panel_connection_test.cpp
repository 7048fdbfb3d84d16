// The Connection section and the Document section's curve precision.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::PanelBench;

// Every row, hidden ones too.
std::vector<std::string> allLabels(const Panel& panel, SectionId id) {
  // Unlike labels() in the fixtures, this doesn't look at row->hidden, so a row that was built but
  // merely concealed would make the comparisons below fail.
  std::vector<std::string> out;
  for (const auto& row : panel.section(id).rows) out.push_back(row->label);
  return out;
}

TEST(PanelConnection, TheDriverHasItsPositionButNoParentOrLoadShare) {
  PanelBench b;
  EXPECT_EQ(b.panel.section(SectionId::Connection).heading, "Connection properties");
  EXPECT_EQ(allLabels(b.panel, SectionId::Connection),
            (std::vector<std::string>{"This is the driver: it can be changed but not removed.",
                                      "X position:", "Y position:"}));
  // Positions are limited to a million either way, so -2000000 is stored as -1000000. The key
  // carries the object's id and the field's name.
  b.type(b.field(SectionId::Connection, "Y position:"), "-2000000");
  EXPECT_EQ(b.store.doc().objects.at(1).y, std::optional<double>(-1000000));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:1:y"));

  // The driver is still the selected object, so this changes its type. A belt set has a second
  // wheel to aim, which gives even the driver a Direction row.
  b.store.changeType(ObjectType::Belt);
  const PanelRow* direction = b.panel.findRow(SectionId::Connection, "Direction:");
  ASSERT_NE(direction, nullptr);
  EXPECT_EQ(direction->field()->tooltip(), "Direction of the second wheel");
}

TEST(PanelConnection, PlacementFieldFollowsThePair) {
  PanelBench b;
  const int mesh = b.add(1, ObjectType::Gear);
  // The inner call adds the rack first and the outer one puts a gear on it, so this gear's parent
  // is a rack and not the driver.
  const int onRack = b.add(b.add(1, ObjectType::Rack), ObjectType::Gear);
  const int axleGear = b.add(1, ObjectType::Gear);
  b.build([&](Document& d) { setConnection(d, axleGear, Connection::Axle); });
  const int belt = b.add(1, ObjectType::Belt);
  const int planetary = b.add(1, ObjectType::Planetary);

  struct Case {
    int id;
    std::string placement;  // empty: none
  };
  // The field depends on how the object joins its parent: an angle around a gear, a distance along
  // a rack, a phase on a shared axle or a direction for a belt. A planetary set that isn't on an
  // axle gets none.
  const Case cases[] = {{mesh, "Connection angle:"},
                        {onRack, "Contact distance:"},
                        {axleGear, "Axle phase:"},
                        {belt, "Direction:"},
                        {planetary, ""}};
  for (const Case& c : cases) {
    b.store.select(c.id);
    // The first three rows are common to all the cases; a placement row, where there is one, comes
    // last.
    std::vector<std::string> expected = {"Parent:", "Connection:", "Load share:"};
    if (!c.placement.empty()) expected.push_back(c.placement);
    EXPECT_EQ(allLabels(b.panel, SectionId::Connection), expected) << c.id;
  }

  b.store.select(onRack);
  const ValueField& distance = b.field(SectionId::Connection, "Contact distance:");
  EXPECT_EQ(distance.options().drag->min, -200);
  EXPECT_EQ(distance.text(), "38 mm");
  b.store.select(axleGear);
  EXPECT_EQ(b.field(SectionId::Connection, "Axle phase:").tooltip(),
            "Rotation offset relative to the parent on the shared axle");
}

TEST(PanelConnection, AngleFieldsWrapIntoTheHalfTurn) {
  PanelBench b;
  const int gear = b.add(1, ObjectType::Gear);
  ValueField& angle = b.field(SectionId::Connection, "Connection angle:");
  ASSERT_TRUE(angle.options().drag);
  EXPECT_NEAR(angle.options().drag->min, -std::numbers::pi, 1e-12);
  // Dragging snaps to π/360 radians, which is half a degree.
  EXPECT_NEAR(*angle.options().drag->snap, std::numbers::pi / 360, 1e-15);
  // 190 degrees is past the half turn, so 360 is taken off and -170 is stored, in radians.
  b.type(angle, "190");
  EXPECT_NEAR(b.store.doc().objects.at(gear).angle, -170 * std::numbers::pi / 180, 1e-12);
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:2:angle"));
  // The two ends of the range are the same direction, and only the positive one is kept: -180 is
  // stored as π and shown as 180 deg.
  b.type(angle, "-180");
  EXPECT_NEAR(b.store.doc().objects.at(gear).angle, std::numbers::pi, 1e-12);
  EXPECT_EQ(angle.text(), "180 deg");
}

TEST(PanelConnection, ParentRowSelectsTheParent) {
  PanelBench b;
  const int gear = b.add(1, ObjectType::Gear);
  // The newest object is the selected one, so the section now describes gear 3, whose parent is
  // gear 2.
  b.add(gear, ObjectType::Gear);
  const PanelRow& parent = b.row(SectionId::Connection, "Parent:");
  EXPECT_EQ(parent.text, "#2 Spur Gear");
  pressButton(parent.buttons.at(0));
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(gear));
  // The row is looked up again because the selection has moved to gear 2; the section now shows
  // that gear's own parent, the driver.
  EXPECT_EQ(b.row(SectionId::Connection, "Parent:").text, "#1 Spur Gear");
}

TEST(PanelConnection, ConnectionChoicesTheyPairCannotTakeAreDisabled) {
  PanelBench b;
  const int rack = b.add(1, ObjectType::Rack);
  const int onRack = b.add(rack, ObjectType::Gear);
  (void)onRack;
  const RadioGroup& group = *b.row(SectionId::Connection, "Connection:").radio;
  std::vector<RadioButtonState> buttons = radioButtons(group);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].label, "Axle");
  // A gear can't share an axle with a rack, so the choice stays in the group but is greyed out
  // with a reason.
  EXPECT_TRUE(buttons[0].disabled);
  EXPECT_EQ(buttons[0].title, "Not possible for this pair");
  EXPECT_TRUE(buttons[1].selected);
  EXPECT_EQ(buttons[1].title, "Meshes with the parent's teeth");

  // This gear sits on the driver, where an axle is possible. It gets id 4 and becomes the
  // selection, so the Connection section now belongs to it.
  const int gear = b.add(1, ObjectType::Gear);
  // The counter is read after the gear was added, so the rise checked below is due to the
  // connection change alone. The rebuild is needed because the angle row gives way to Axle phase.
  const int before = b.panel.generation();
  chooseRadio(*b.row(SectionId::Connection, "Connection:").radio, 0);  // to an axle
  EXPECT_EQ(b.store.doc().objects.at(gear).connection, std::optional<Connection>(Connection::Axle));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:4:connection"));
  EXPECT_GT(b.panel.generation(), before);
  EXPECT_NE(b.panel.findRow(SectionId::Connection, "Axle phase:"), nullptr);
}

TEST(PanelConnection, LoadShareShowsTheAutomaticSplitUntilSet) {
  PanelBench b;
  const int first = b.add(1, ObjectType::Gear);
  b.add(1, ObjectType::Gear);
  b.add(1, ObjectType::Gear);
  b.store.select(first);
  ValueField& share = b.field(SectionId::Connection, "Load share:");
  // With no share set, three children of one parent split the load evenly, at a third each.
  EXPECT_EQ(share.text(), "33.3333 %");
  b.type(share, "50");
  EXPECT_EQ(b.store.doc().objects.at(first).loadShare, std::optional<double>(0.5));
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("f:2:loadShare"));
  // Half is now taken by the first gear, so the two without a share of their own split the other
  // half: 0.5 / 2 = 25 %.
  b.store.select(3);
  EXPECT_EQ(b.field(SectionId::Connection, "Load share:").text(), "25 %");
  b.store.select(first);
  // The selection went to another gear and back, so the field is fetched again instead of using
  // share.
  ValueField& again = b.field(SectionId::Connection, "Load share:");
  // Auto clears the stored value rather than writing a third into it, so the share goes on
  // following the number of siblings.
  again.options().buttons.at(0).action();  // Auto
  EXPECT_EQ(b.store.doc().objects.at(first).loadShare, std::nullopt);
  EXPECT_EQ(again.text(), "33.3333 %");
}

TEST(EffectiveLoadShare, GivenSharesScaleWhenTheyOverflowOrAreAllGiven) {
  Document doc = createDocument();
  const int a = *addChildObject(doc, 1, ObjectType::Gear);
  const int c = *addChildObject(doc, 1, ObjectType::Gear);
  doc.objects.at(a).loadShare = 0.3;
  doc.objects.at(c).loadShare = 0.2;
  // Both shares are given but add up to only 0.5, so they are scaled to fill the whole: 0.3 / 0.5
  // = 0.6 and 0.2 / 0.5 = 0.4.
  EXPECT_NEAR(effectiveLoadShare(doc, a), 0.6, 1e-12);
  EXPECT_NEAR(effectiveLoadShare(doc, c), 0.4, 1e-12);
  const int d = *addChildObject(doc, 1, ObjectType::Gear);
  doc.objects.at(a).loadShare = 0.9;
  doc.objects.at(c).loadShare = 0.4;
  // The given shares now add up to 1.3 and are scaled down: 0.9 / 1.3 = 0.692 and 0.4 / 1.3 =
  // 0.308. Nothing remains for the third gear, which has no share set.
  EXPECT_NEAR(effectiveLoadShare(doc, a), 0.692, 1e-3);
  EXPECT_NEAR(effectiveLoadShare(doc, c), 0.308, 1e-3);
  EXPECT_EQ(effectiveLoadShare(doc, d), 0);
  doc.objects.at(a).loadShare = 0;
  doc.objects.at(c).loadShare = 0;
  doc.objects.at(d).loadShare = 0;
  // When all the shares are zero there is no sum to scale by, and the result is 0 instead of a
  // division by zero.
  EXPECT_EQ(effectiveLoadShare(doc, a), 0);
  // The driver has no parent to share with, so it counts as carrying the full load.
  EXPECT_EQ(effectiveLoadShare(doc, 1), 1);
}

TEST(PanelDocument, CurvePrecisionIsShownInMicrometresAndClamped) {
  PanelBench b;
  EXPECT_EQ(b.panel.section(SectionId::Document).heading, "Document");
  ValueField& field = *b.panel.curvePrecisionRow().field();
  EXPECT_EQ(b.panel.curvePrecisionRow().label, "Curve precision:");
  EXPECT_EQ(field.text(), "2 \u00B5m");
  EXPECT_EQ(field.tooltip(),
            "Largest distance between the B\u00E9zier curves and the exact tooth shape (used by "
            "the stage and every export)");
  ASSERT_TRUE(field.options().drag);
  EXPECT_TRUE(field.options().drag->log);
  // The document stores millimetres, so the slider covers 0.2 to 20 µm. Typing reaches further,
  // from 0.1 to 50 µm, as the cases below show.
  EXPECT_DOUBLE_EQ(field.options().drag->min, 0.0002);
  EXPECT_DOUBLE_EQ(field.options().drag->max, 0.02);

  // A bare number is read as micrometres. 12.345 is stored in full and rounded only for display,
  // 100 and 0.01 are pulled to the nearest limit, and 2*3 is worked out as a sum before it is
  // stored.
  const struct {
    const char* typed;
    double mm;
    const char* shown;
  } cases[] = {{"5", 0.005, "5 \u00B5m"},
               {"12.345 \u00B5m", 0.012345, "12.35 \u00B5m"},
               {"100", 0.05, "50 \u00B5m"},
               {"0.01", 0.0001, "0.1 \u00B5m"},
               {"2*3", 0.006, "6 \u00B5m"}};
  for (const auto& c : cases) {
    // Two seconds is longer than the time in which edits with the same key merge, so the cases
    // stay separate edits.
    b.wait(2000);
    b.type(field, c.typed);
    EXPECT_NEAR(b.store.doc().settings.curveTolerance, c.mm, 1e-15) << c.typed;
    EXPECT_EQ(field.text(), c.shown) << c.typed;
    EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("settings:curveTolerance"));
  }
  // A unit of the wrong kind is an error and changes nothing.
  field.focusIn();
  // The steps are written out instead of calling type(), which would also leave the field before
  // the error and its tooltip could be checked.
  field.editText("3mm");
  field.pressEnter(false, b.now());
  EXPECT_TRUE(field.hasError());
  EXPECT_EQ(field.tooltip(), "\"mm\" is not a plain unit");
  // This is still the value from the last case, 2*3 µm.
  EXPECT_NEAR(b.store.doc().settings.curveTolerance, 0.006, 1e-15);
}

TEST(PanelDocument, CurvePrecisionEditsWithinASecondAndAHalfAreOneUndoStep) {
  PanelBench b;
  ValueField& field = *b.panel.curvePrecisionRow().field();
  const size_t steps = b.store.history().pastSize();
  b.type(field, "4");
  b.wait(1000);
  b.type(field, "8");
  // The last edit comes two seconds after the first but only one after the second, and still joins
  // the step. The merge time therefore counts from the latest edit, not from the first.
  b.wait(1000);
  b.type(field, "9");
  EXPECT_EQ(b.store.history().pastSize(), steps + 1);
  // A single undo passes over 8 and 4 and returns to the initial 2 µm.
  b.store.undo();
  EXPECT_DOUBLE_EQ(b.store.doc().settings.curveTolerance, 0.002);
  EXPECT_EQ(field.text(), "2 \u00B5m");
}

}  // namespace
}  // namespace cw
