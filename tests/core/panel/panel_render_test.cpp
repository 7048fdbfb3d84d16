// The structure key and the render and update cycle: rows are rebuilt exactly when it changes.
#include <gtest/gtest.h>

#include "panel_fixtures.h"

namespace cw {
namespace {

using testing::PanelBench;

// Drives a panel through its store and checks what comes back: the structure key, the generation
// count, the rows and their fields. Edits, settings and selection changes go to the store, and the
// panel follows without an explicit render call; one test calls render itself to compare the plain
// and the forced form. A key that stays equal must keep the rows, and with them any field pointer
// a test holds, while a changed key must raise the generation. The last two tests check the scroll
// fades and the title row.
TEST(PanelStructureKey, NothingSelectedAndEachKindOfSelection) {
  PanelBench b;
  const std::vector<DriveRowsKey> oneDrive{{1, LoadMode::Torque}};
  const std::vector<DriveRowsKey> twoDrives{{1, LoadMode::Torque}, {2, LoadMode::Torque}};
  SelectionRowsKey driver;
  driver.id = 1;
  driver.holeTypes = {HoleType::Round};
  driver.objectCount = 1;
  EXPECT_EQ(b.panel.structureKey(),
            (StructureKey{UnitSystem::Metric, ViewMode::Flat, oneDrive, driver}));

  // Adding also selects the new object, so the key describes the set at once, and the object count
  // goes from 1 to 2.
  const int set = b.add(1, ObjectType::Planetary);
  SelectionRowsKey planetary;
  planetary.id = set;
  planetary.type = ObjectType::Planetary;
  planetary.parentType = ObjectType::Gear;
  planetary.connection = Connection::Axle;
  planetary.roles = std::array<Role, 3>{Role::Input, Role::Output, Role::Fixed};
  planetary.holeTypes = {HoleType::Round, HoleType::Round};
  planetary.objectCount = 2;
  EXPECT_EQ(b.panel.structureKey(),
            (StructureKey{UnitSystem::Metric, ViewMode::Flat, oneDrive, planetary}));
  // A second input gives the document a second drive, so the key changes in its drives as well.
  // That drive stays in the keys expected further down.
  b.build([&](Document& d) { setRole(d, set, Member::Ring, Role::Input2); });
  EXPECT_EQ(b.panel.structureKey().drives, twoDrives);

  const int chain = b.add(1, ObjectType::Chain);
  SelectionRowsKey chainSet;
  chainSet.id = chain;
  chainSet.type = ObjectType::Chain;
  chainSet.parentType = ObjectType::Gear;
  chainSet.connection = Connection::Axle;
  chainSet.holeTypes = {HoleType::Round, HoleType::Round};
  chainSet.chain = "04C";
  chainSet.hubSides = {HubSide::None, HubSide::None};
  // The driver, the planetary set and this chain set: the count covers the whole document, not
  // just the selection.
  chainSet.objectCount = 3;
  EXPECT_EQ(b.panel.structureKey(),
            (StructureKey{UnitSystem::Metric, ViewMode::Flat, twoDrives, chainSet}));

  b.add(1, ObjectType::Rack);
  const std::optional<SelectionRowsKey>& rack = b.panel.structureKey().selection;
  ASSERT_TRUE(rack);
  EXPECT_EQ(rack->parentType, ObjectType::Gear);
  EXPECT_EQ(rack->connection, Connection::Mesh);
  EXPECT_EQ(rack->rackDisplay, RackDisplay::Fade);
  EXPECT_TRUE(rack->holeTypes.empty());
  // Parts that don't apply to a rack stay unset, so they can't make two rack keys differ.
  EXPECT_FALSE(rack->roles || rack->belt || rack->chain);

  // Without a selection the key still carries the units, the view mode and both drives.
  b.store.select(std::nullopt);
  EXPECT_EQ(b.panel.structureKey(),
            (StructureKey{UnitSystem::Metric, ViewMode::Flat, twoDrives, std::nullopt}));
}

TEST(PanelRender, RowsAreRebuiltExactlyWhenTheKeyChanges) {
  PanelBench b;
  // The ids come out as 2 and 3 after the driver's 1; the edit keys and some lookups in the steps
  // below spell them out.
  const int second = b.add(1, ObjectType::Gear);
  const int third = b.add(1, ObjectType::Gear);
  b.store.select(second);

  struct Step {
    const char* what;
    std::function<void()> act;
    // Expected both of the generation and of the key, so the two can't drift apart unnoticed.
    bool rebuilds;
  };
  // The steps share one bench and run in order, each starting from what the last one left. Gear 3
  // must be selected before its hole, tooth form and connection are edited, and the load mode can
  // only change back to Torque because an earlier step set it to Power. Moving a step can turn its
  // edit into no change at all.
  const Step steps[] = {
      {"teeth edit",
       [&] { b.store.edit("f:2:N", [](Document& d) { d.objects.at(2).gear().N = 20; }); }, false},
      {"drive speed",
       [&] { b.store.edit("drive:1:rpm", [](Document& d) { d.drives[0].rpm = 9; }); }, false},
      {"grid (a view setting)",
       [&] { b.store.editSettings("grid", [](Settings& s) { s.view.grid = false; }); }, false},
      {"same selection again", [&] { b.store.select(second); }, false},
      {"another gear", [&] { b.store.select(third); }, true},
      {"unit system",
       [&] {
         b.store.editSettings("unitSystem",
                              [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
       },
       true},
      {"hole type",
       [&] {
         b.store.edit("hole:3:Hole",
                      [&](Document& d) { d.objects.at(third).gear().hole.type = HoleType::Hex; });
       },
       true},
      {"tooth form",
       [&] {
         b.store.edit("f:3:helix:form",
                      [&](Document& d) { d.objects.at(third).helix().form = HelixForm::Helical; });
       },
       true},
      {"connection",
       [&] {
         b.store.edit("f:3:connection",
                      [&](Document& d) { setConnection(d, third, Connection::Axle); });
       },
       true},
      {"load mode",
       [&] {
         b.store.edit("drive:1:loadmode",
                      [](Document& d) { d.drives[0].load.mode = LoadMode::Power; });
       },
       true},
      {"view mode", [&] { b.store.setViewMode(ViewMode::Solid); }, true},
      {"nothing selected", [&] { b.store.select(std::nullopt); }, true},
      {"load mode, nothing selected",
       [&] {
         // Drive rows don't depend on the selection, so a new load mode rebuilds even with nothing
         // selected.
         b.store.edit("drive:1:loadmode",
                      [](Document& d) { d.drives[0].load.mode = LoadMode::Torque; });
       },
       true},
      {"angle, nothing selected",
       [&] { b.store.edit("f:2:angle", [](Document& d) { d.objects.at(2).angle = 1; }); }, false},
  };
  for (const Step& s : steps) {
    const int before = b.panel.generation();
    // Held by value, so that it is still the old key once the step has run.
    const StructureKey key = b.panel.structureKey();
    s.act();
    EXPECT_EQ(b.panel.generation() != before, s.rebuilds) << s.what;
    EXPECT_EQ(b.panel.structureKey() != key, s.rebuilds) << s.what;
  }
}

TEST(PanelRender, ForceRebuildsWithTheSameKey) {
  PanelBench b;
  const int before = b.panel.generation();
  // The field's address serves as its identity: the same pointer after render(false) shows that
  // the row was kept, not replaced by an equal one.
  const ValueField* speed = b.panel.driveRows(0)[0]->field();
  b.panel.render(false);
  EXPECT_EQ(b.panel.generation(), before);
  EXPECT_EQ(b.panel.driveRows(0)[0]->field(), speed);
  b.panel.render(true);
  EXPECT_EQ(b.panel.generation(), before + 1);
}

TEST(PanelRender, AFieldBeingTypedIntoSurvivesAnUnrelatedUndo) {
  PanelBench b;
  b.add(1, ObjectType::Gear);
  // Adding the gear moved the selection to it; the test needs the driver's rows.
  b.store.select(1);
  b.wait(2000);
  b.store.edit("f:1:N", [](Document& d) { d.objects.at(1).gear().N = 20; });

  ValueField* x = b.row(SectionId::Connection, "X position:").field();
  ASSERT_NE(x, nullptr);
  x->focusIn();
  // Typing must leave the document alone until Enter. Had it made an edit of its own, the undo
  // below would take that back instead of the teeth.
  x->editText("12");
  const int generation = b.panel.generation();
  b.store.undo();  // back to 15 teeth: the key is the same
  EXPECT_EQ(b.store.doc().objects.at(1).gear().N, 15);
  EXPECT_EQ(b.panel.generation(), generation);
  // The same object, not just the same label: a rebuild would have lost the typed text and left x
  // dangling for the Enter below.
  EXPECT_EQ(b.row(SectionId::Connection, "X position:").field(), x);
  EXPECT_EQ(x->text(), "12");
  x->pressEnter(false, b.now());
  EXPECT_DOUBLE_EQ(b.store.doc().objects.at(1).x.value_or(0), 12);
}

TEST(PanelRender, UnitSystemRebuildsFieldsInTheNewUnits) {
  PanelBench b;
  EXPECT_EQ(b.field(SectionId::Connection, "X position:").text(), "0 mm");
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  // Looked up afresh, because the unit change has replaced the row and its field.
  EXPECT_EQ(b.field(SectionId::Connection, "X position:").text(), "0 in");
  // 1 N·m is 8.8507 lbf·in: the value is converted, not just given another unit.
  EXPECT_EQ(b.panel.driveRows(0)[2]->field()->text(), "8.8507 lbf\u00B7in");
}

TEST(PanelRender, SectionsShownForTheSelectionAndTheViewMode) {
  // The hooks capture these counters by reference, so they are declared before the bench and
  // outlive it.
  int propertiesBuilt = 0;
  int solidBuilt = 0;
  PanelHooks hooks;
  hooks.properties = [&](PanelSection& s, int id) {
    ++propertiesBuilt;
    auto row = std::make_unique<PanelRow>();
    row->label = "props of " + std::to_string(id);
    s.rows.push_back(std::move(row));
  };
  // Adds no row, yet the section is expected to show in the solid view.
  hooks.properties3d = [&](PanelSection&, int) { ++solidBuilt; };
  int updates = 0;
  hooks.updated.push_back([&] { ++updates; });
  PanelBench b(std::move(hooks));
  // Building the bench already renders once, with the driver selected.
  EXPECT_EQ(propertiesBuilt, 1);
  EXPECT_NE(b.panel.findRow(SectionId::Properties, "props of 1"), nullptr);
  EXPECT_FALSE(b.panel.section(SectionId::Connection).hidden);
  EXPECT_TRUE(b.panel.section(SectionId::Properties3d).hidden);

  b.store.setViewMode(ViewMode::Solid);
  EXPECT_EQ(solidBuilt, 1);
  // Leaving the flat view empties these sections as well as hiding them, so no old rows remain to
  // be found.
  EXPECT_TRUE(b.panel.section(SectionId::Connection).rows.empty());
  EXPECT_TRUE(b.panel.section(SectionId::Properties).rows.empty());
  EXPECT_TRUE(b.panel.section(SectionId::Connection).hidden);
  EXPECT_FALSE(b.panel.section(SectionId::Properties3d).hidden);

  b.store.select(std::nullopt);
  EXPECT_TRUE(b.panel.section(SectionId::Properties3d).hidden);
  // One for the bench's first render, one for the view mode and one for clearing the selection.
  EXPECT_EQ(updates, 3);
  // The fixed rows are never rebuilt.
  EXPECT_EQ(b.panel.section(SectionId::Document).rows.size(), 1u);
  EXPECT_EQ(b.panel.section(SectionId::Gears).rows.size(), 4u);
}

// Each distance is divided by 32 and held at 1: 8 gives 0.25 and 16 gives 0.5, while 40 would give
// 1.25 and stops at 1.
TEST(PanelScrollFades, FadeInOverTheFirst32Pixels) {
  EXPECT_EQ(scrollFades(0, 500), (ScrollFades{0, 1}));
  EXPECT_EQ(scrollFades(8, 16), (ScrollFades{0.25, 0.5}));
  EXPECT_EQ(scrollFades(40, 0), (ScrollFades{1, 0}));
}

TEST(PanelTitle, ProductNameInTwoStrokeFontImages) {
  PanelBench b;
  const PanelRow& title = b.panel.titleRow();
  EXPECT_EQ(title.kind, RowKind::Title);
  EXPECT_EQ(title.text, "Cogwright 3");
  ASSERT_EQ(title.images.size(), 2u);
  EXPECT_EQ(title.images[0].label, "COGWRIGHT");
  EXPECT_EQ(title.images[1].label, "3");
  EXPECT_EQ(title.images[0].height, 45);
  EXPECT_EQ(title.images[0].lineWidth, 5);
  // Only the order of the widths is checked: the longer word must come out wider at the same
  // height.
  EXPECT_GT(title.images[0].width, title.images[1].width);
}

}  // namespace
}  // namespace cw
