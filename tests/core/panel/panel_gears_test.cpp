// The Gears section: Add New and Remove, the object list, the type bar and its refusals.
#include <gtest/gtest.h>

#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::PanelBench;

// Checks that the type bar, header buttons, object list and visibility row mirror the store, and
// that using them changes the document as promised. The tests build a small gear train through
// PanelBench, choose a selection, then read the panel or press something and read the store.
// Adding an object selects it, so tests that need another one select it explicitly. Buttons are
// found by type, with a shared default one returned when there is no match, so the reference stays
// valid either way.
const TypeButton& typeButton(const Panel& panel, ObjectType type) {
  for (const TypeButton& b : panel.typeBar().types)
    if (b.type == type) return b;
  static const TypeButton none;
  return none;
}

TEST(PanelTypeBar, RefusedTypesAreDisabledWithTheReasonAsTooltip) {
  PanelBench b;
  const int gear = b.add(1, ObjectType::Gear);       // 2, meshing with the driver
  const int rack = b.add(gear, ObjectType::Rack);    // 3, a rack on gear 2
  const int ring = b.add(1, ObjectType::Internal);   // 4
  // The pinion has no children, so a refusal on it can come only from its parent, the ring.
  const int pinion = b.add(ring, ObjectType::Gear);  // 5, inside the ring
  ASSERT_EQ(rack, 3);

  struct Case {
    int selected;
    ObjectType type;
    bool enabled;
    std::string title;
  };
  // A type has to suit both sides of the object. Gear 2 is held back by the rack connected to it,
  // the pinion by the ring it sits in, and the driver by a rule of its own. The accepted rows show
  // that having children or a parent is no obstacle in itself.
  const Case cases[] = {
      {1, ObjectType::Rack, false, "Rack Gear: The driver can't be a rack"},
      {1, ObjectType::Internal, true, "Internal Gear"},
      {gear, ObjectType::Internal, false,
       "Internal Gear: Child #3 (Rack Gear) can't connect to a Internal Gear"},
      {gear, ObjectType::Rack, false,
       "Rack Gear: Child #3 (Rack Gear) can't connect to a Rack Gear"},
      {gear, ObjectType::Planetary, false,
       "Planetary Gear Set: Child #3 (Rack Gear) can't connect to a Planetary Gear Set"},
      {1, ObjectType::Planetary, true, "Planetary Gear Set"},
      {1, ObjectType::Chain, true, "Chain Wheel Set"},
      {gear, ObjectType::Chain, false,
       "Chain Wheel Set: Child #3 (Rack Gear) can't connect to a Chain Wheel Set"},
      {pinion, ObjectType::Rack, false, "Rack Gear: Rack Gear can't connect to a Internal Gear"},
      {ring, ObjectType::Belt, true, "Belt Wheel Set"},
      {rack, ObjectType::Gear, true, "Spur Gear"},
  };
  for (const Case& c : cases) {
    b.store.select(c.selected);
    // The button is fetched after the selection, because its state and title depend on the
    // selected object.
    const TypeButton& button = typeButton(b.panel, c.type);
    EXPECT_EQ(button.enabled, c.enabled) << c.title;
    EXPECT_EQ(button.title, c.title);
  }

  // Six buttons in type-bar order, the selection's own type marked.
  b.store.select(gear);
  std::vector<std::string> names;
  for (const TypeButton& t : b.panel.typeBar().types) {
    names.push_back(t.name);
    EXPECT_EQ(t.selected, t.type == ObjectType::Gear);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Spur Gear", "Internal Gear", "Rack Gear",
                                      "Planetary Gear Set", "Chain Wheel Set", "Belt Wheel Set"}));
}

TEST(PanelTypeBar, ClickingChangesTypeOrReportsTheRefusal) {
  PanelBench b;
  const int gear = b.add(1, ObjectType::Gear);
  b.add(gear, ObjectType::Rack);
  b.store.select(gear);
  // The count is taken after the setup, so it must stay the same through both refusals: a refused
  // change leaves no undo step.
  const size_t steps = b.store.history().pastSize();
  const EditResult refused = b.panel.clickType(ObjectType::Internal);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, "Child #3 (Rack Gear) can't connect to a Internal Gear");
  EXPECT_EQ(b.store.history().pastSize(), steps);

  const EditResult set = b.panel.clickType(ObjectType::Planetary);
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.reason, "Child #3 (Rack Gear) can't connect to a Planetary Gear Set");
  EXPECT_TRUE(b.store.doc().objects.at(gear).is(ObjectType::Gear));
  EXPECT_EQ(b.store.history().pastSize(), steps);

  // The driver's only child is a spur gear, which an internal gear accepts, so the change refused
  // on gear 2 succeeds here.
  b.store.select(1);
  // Checked before the type changes, so that the Direction row found at the end is known to come
  // from the belt set.
  EXPECT_EQ(b.panel.findRow(SectionId::Connection, "Direction:"), nullptr);
  EXPECT_TRUE(b.panel.clickType(ObjectType::Internal).ok);
  EXPECT_TRUE(b.store.doc().objects.at(1).is(ObjectType::Internal));
  EXPECT_TRUE(typeButton(b.panel, ObjectType::Internal).selected);
  // The sections were rebuilt for the new type: a ring has a rim.
  EXPECT_NE(b.panel.findRow(SectionId::Properties, "Rim thickness:"), nullptr);
  b.store.changeType(ObjectType::Belt);
  // A driving set has a direction.
  EXPECT_NE(b.panel.findRow(SectionId::Connection, "Direction:"), nullptr);
}

TEST(PanelTypeBar, HiddenWithoutSelection) {
  PanelBench b;
  EXPECT_FALSE(b.panel.typeBar().hidden);
  b.store.select(std::nullopt);
  EXPECT_TRUE(b.panel.typeBar().hidden);
  for (const TypeButton& t : b.panel.typeBar().types) {
    EXPECT_FALSE(t.selected);
    // Without a selection there is no pair to judge, so the title gives no refusal and is just the
    // name, with a remark for a type that isn't available.
    EXPECT_EQ(t.title, typeAvailable(t.type) ? t.name : t.name + ": not available yet");
  }
}

TEST(PanelGearsHeader, AddNewAndRemoveFollowTheSelection) {
  PanelBench b;
  // This reference is kept through additions, selections and type changes, so the test relies on
  // the header row being updated in place.
  const PanelRow& header = b.panel.gearsHeader();
  ASSERT_EQ(header.buttons.size(), 3u);
  EXPECT_EQ(header.label, "Gears:");
  EXPECT_EQ(header.buttons[0].text, "Add New");
  EXPECT_EQ(header.buttons[0].title, "Add a spur gear connected to the selected object");
  EXPECT_EQ(header.buttons[1].title, "Remove the selected object and everything connected to it");
  EXPECT_EQ(header.buttons[2].title, "Start again with a single driver gear");

  // The driver selected: it cannot be removed.
  EXPECT_TRUE(header.buttons[0].enabled);
  EXPECT_FALSE(header.buttons[1].enabled);
  // Pressing a disabled button must do nothing, which the unchanged object count confirms.
  pressButton(header.buttons[1]);
  EXPECT_EQ(b.store.doc().objects.size(), 1u);

  pressButton(header.buttons[0]);  // a gear on the driver, selected
  ASSERT_EQ(b.store.doc().objects.size(), 2u);
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(2));
  EXPECT_TRUE(header.buttons[1].enabled);

  b.store.select(std::nullopt);
  // Add New works without a selection, while Remove needs an object to act on.
  EXPECT_TRUE(header.buttons[0].enabled);
  EXPECT_FALSE(header.buttons[1].enabled);

  // Every type takes a gear somehow, so Add New stays enabled on each.
  b.store.select(2);
  for (ObjectType type : kObjectTypes) {
    // Object 2 has no children, so none of them can stand in the way as it goes through the types.
    b.store.changeType(type);
    EXPECT_TRUE(header.buttons[0].enabled) << typeName(type);
  }

  b.store.select(2);
  pressButton(header.buttons[1]);
  EXPECT_EQ(b.store.doc().objects.size(), 1u);
  // The selection falls back to the driver, which was the removed object's parent, and isn't left
  // pointing at an id that no longer exists.
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(1));
}

TEST(PanelGearsHeader, ButtonsKeepTheirSpaceButHideIn3d) {
  PanelBench b;
  b.store.setViewMode(ViewMode::Solid);
  EXPECT_TRUE(b.panel.mode3d());
  // The buttons stay in the row with visible turned off, so the layout doesn't shift. They are
  // pressed as well, to show that a concealed Add New leaves the document with its single object.
  for (const PanelButton& button : b.panel.gearsHeader().buttons) {
    EXPECT_FALSE(button.visible);
    pressButton(button);
  }
  EXPECT_EQ(b.store.doc().objects.size(), 1u);
  EXPECT_TRUE(b.panel.visibilityRow().hidden);
  EXPECT_TRUE(b.panel.typeBar().hidden);
  // Going back to the flat view must restore the header buttons and the visibility row, with no
  // rebuild asked for by the test.
  b.store.setViewMode(ViewMode::Flat);
  EXPECT_TRUE(b.panel.gearsHeader().buttons[0].visible);
  EXPECT_FALSE(b.panel.visibilityRow().hidden);
}

TEST(PanelObjectList, LinesInWalkOrderWithRatiosSpeedsAndWarnings) {
  PanelBench b;
  b.build([](Document& d) { d.objects.at(1).gear().N = 30; });
  const int gear = b.add(1, ObjectType::Gear);     // 2: N15 meshing, twice as fast
  const int axle = b.add(gear, ObjectType::Gear);  // 3
  b.build([&](Document& d) { setConnection(d, axle, Connection::Axle); });
  const int rack = b.add(1, ObjectType::Rack);  // 4, on the 30-tooth driver
  // The two gears are set up as opposites for the undercut warning: gear 2 gets a shift, and gear
  // 3 gets few teeth and no shift.
  b.build([&](Document& d) {
    d.objects.at(gear).gear().shift = 0.5;
    d.objects.at(axle).gear().N = 6;
  });

  const std::vector<ObjectLine>& lines = b.panel.objectList().lines;
  ASSERT_EQ(lines.size(), 4u);
  std::vector<int> ids;
  for (const ObjectLine& l : lines) ids.push_back(l.id);
  // The list has no order of its own: it follows the order in which the motion was worked out.
  EXPECT_EQ(ids, b.store.kin().order);

  // Lines are found by id because their place depends on the walk order. A copy is returned, and
  // an id that isn't listed gives a blank line, which fails the comparison instead of crashing.
  auto line = [&](int id) {
    for (const ObjectLine& l : lines)
      if (l.id == id) return l;
    return ObjectLine{};
  };
  EXPECT_EQ(line(1).text, "#1 - N30 - ratio: 1:1 - RPM: 6 - Spur Gear");
  // Meshing with the 30-tooth driver, 15 teeth turn 30/15 = 2 times as fast and the other way: 6
  // rpm becomes -12. The ratio is shown without the sign.
  EXPECT_EQ(line(gear).text, "#2 - N15 - ratio: 2:1 - RPM: -12 - Spur Gear");
  // Sharing an axle with its parent puts a gear one level up, while a meshing gear stays on its
  // parent's level.
  EXPECT_EQ(line(axle).level, 1);
  EXPECT_EQ(line(gear).level, 0);
  // 6 rpm on a 30-tooth module 2 gear: 6 × 2π × 30 mm/min.
  EXPECT_EQ(line(rack).text, "#4 - L16 - ratio: \u2014 - RPM: 1131 mm/min - Rack Gear");

  // Six teeth without shift are undercut; fifteen with a shift of 0.5 are not.
  EXPECT_TRUE(line(axle).warning);
  EXPECT_EQ(line(axle).warningTitle, "Warning");
  EXPECT_FALSE(line(1).warning);
  EXPECT_FALSE(line(gear).warning);
  EXPECT_EQ(b.store.geo().findings.count(1), 0u);

  // The rack was added last and is still selected; the later edits to gears 2 and 3 didn't move
  // the selection.
  EXPECT_TRUE(line(rack).selected);
  EXPECT_FALSE(line(1).selected);

  // A planetary set on the driver's axle: sun input, ring fixed, the carrier as its output
  // turns at 12 / (12 + 30) of the sun, 6 rpm · 12/42 = 1.71 rpm, the same way.
  const int set = b.add(1, ObjectType::Planetary);
  b.build([&](Document& d) { setConnection(d, set, Connection::Axle); });
  // The pointer leads into the panel's own list, so it is looked up after the set has been moved
  // to the axle and not used once the document changes again.
  const ObjectLine* planetary = nullptr;
  for (const ObjectLine& l : b.panel.objectList().lines)
    if (l.id == set) planetary = &l;
  ASSERT_NE(planetary, nullptr);
  // The ratio is that of the carrier to the driver, 12/42, written as 1:3.5.
  EXPECT_EQ(planetary->text, "#5 - N30-9-12 - ratio: 1:3.5 - RPM: 1.71 - Planetary Gear Set");
  EXPECT_EQ(planetary->level, 1);
  EXPECT_FALSE(planetary->warning);
  // Three planets space equally on 12 + 30 teeth; five cannot, and the line says so.
  b.build([&](Document& d) { d.objects.at(set).planetary().planets = 5; });
  // 42 / 3 = 14 is a whole number, but 42 / 5 = 8.4 is not, hence the warning. The list is
  // searched afresh because the edit may have replaced its lines.
  for (const ObjectLine& l : b.panel.objectList().lines) {
    if (l.id == set) {
      EXPECT_TRUE(l.warning);
    }
  }
}

// A set's line shows its wheels' teeth and the primary wheel's speed; a set on its axle turns
// with the secondary wheel, here 18/12 times faster than the 6 rpm driver.
TEST(PanelObjectList, ChainAndBeltSetsListTheirPrimaryWheel) {
  PanelBench b;
  const int chain = b.add(1, ObjectType::Chain);
  const int belt = b.add(chain, ObjectType::Belt);
  b.build([&](Document& d) {
    setConnection(d, chain, Connection::Axle);
    setConnection(d, belt, Connection::Axle);
  });
  const std::vector<ObjectLine>& lines = b.panel.objectList().lines;
  ASSERT_EQ(lines.size(), 3u);
  // The chain set's primary wheel shares the driver's axle, so it turns at the driver's 6 rpm.
  EXPECT_EQ(lines[1].text, "#2 - N18/12 - ratio: 1:1 - RPM: 6 - Chain Wheel Set");
  // The belt set sits on the chain set's axle and turns with its 12-tooth wheel: 6 · 18/12 = 9
  // rpm, or 1.5:1. Its own 20/32 teeth don't affect this, as the line gives the speed of its
  // primary wheel.
  EXPECT_EQ(lines[2].text, "#3 - N20/32 - ratio: 1.5:1 - RPM: 9 - Belt Wheel Set");
  // Levels add up along the axles: one for the chain set on the driver and another for the belt
  // set on the chain set.
  EXPECT_EQ(lines[2].level, 2);
}

TEST(PanelObjectList, RatioIsDashWhenDriveOneStands) {
  PanelBench b;
  b.add(1, ObjectType::Gear);
  // With the drive at 0 rpm both speeds are zero and their quotient has no meaning, so a dash
  // takes its place while the speed still reads 0.
  b.store.edit("drive:1:rpm", [](Document& d) { d.drives[0].rpm = 0; });
  EXPECT_EQ(b.panel.objectList().lines.at(1).text, "#2 - N15 - ratio: \u2014 - RPM: 0 - Spur Gear");
}

TEST(PanelObjectList, ClickingSelectsAndClickingTheSelectedLineClears) {
  PanelBench b;
  b.add(1, ObjectType::Gear);
  // Adding the gear selected it, so the first click on the driver's line selects and the second,
  // on the line now selected, clears.
  b.panel.clickLine(1);
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(1));
  EXPECT_TRUE(b.panel.objectList().lines.at(0).selected);
  b.panel.clickLine(1);
  EXPECT_EQ(b.store.doc().selectedId, std::nullopt);
  // Having no selection is part of the panel's structure, so the Connection rows are dropped
  // altogether and not merely hidden with their section.
  EXPECT_FALSE(b.panel.structureKey().selection);
  EXPECT_TRUE(b.panel.section(SectionId::Connection).hidden);
  EXPECT_TRUE(b.panel.section(SectionId::Connection).rows.empty());
}

TEST(PanelVisibility, RadioSetsTheViewSettingWithoutUndoStep) {
  PanelBench b;
  const PanelRow& row = b.panel.visibilityRow();
  ASSERT_TRUE(row.radio);
  const std::vector<RadioButtonState> buttons = radioButtons(*row.radio);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].label, "All");
  EXPECT_EQ(buttons[1].title, "Selected object's layer only");
  EXPECT_EQ(buttons[2].title, "Selected object only");
  EXPECT_TRUE(buttons[0].selected);
  const size_t steps = b.store.history().pastSize();
  chooseRadio(*row.radio, 2);
  EXPECT_EQ(b.store.doc().settings.view.visibility, Visibility::Object);
  // Visibility is a matter of viewing and not of the design, so the setting is stored in the
  // document but undo must not step through it.
  EXPECT_EQ(b.store.history().pastSize(), steps);
  // The states are asked for again because buttons is a copy taken before the choice was made.
  EXPECT_TRUE(radioButtons(*row.radio)[2].selected);
}

}  // namespace
}  // namespace cw
