// Edits through the store: undo steps, coalescing, view settings and selection in history.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app_fixtures.h"
#include "core/model/drives.h"
#include "core/model/train_edit.h"

namespace cw {
namespace {

using testing::StoreBench;

TEST(StoreHistory, TypingIntoOneFieldWithinASecondIsOneStep) {
  StoreBench b;
  b.setTeeth(20);
  b.wait(300);
  b.setTeeth(21);
  b.wait(300);
  // The third edit comes 600 ms after the first. All three merge, so undo skips 21 and 20 and
  // returns to the 15 from before the typing began.
  b.setTeeth(22);
  EXPECT_EQ(b.store.history().pastSize(), 1u);
  b.store.undo();
  EXPECT_EQ(b.teeth(), 15);
  b.store.redo();
  EXPECT_EQ(b.teeth(), 22);
}

TEST(StoreHistory, SameFieldLaterOrAnotherFieldIsANewStep) {
  StoreBench b;
  b.setTeeth(20);
  // Two seconds lie outside the coalescing window, so the same field opens a new step.
  b.wait(2000);
  b.setTeeth(21);
  EXPECT_EQ(b.store.history().pastSize(), 2u);
  b.store.edit("f:1:shift", [](Document& d) { d.objects.at(1).gear().shift = 0.3; });
  b.wait(100);
  // Only 100 ms after the previous edit, but that one had another key. Merging looks at the latest
  // step alone, so this does not join the earlier teeth edit and the count reaches 4.
  b.setTeeth(22);
  EXPECT_EQ(b.store.history().pastSize(), 4u);
  b.store.undo();
  EXPECT_EQ(b.teeth(), 21);
  EXPECT_DOUBLE_EQ(b.store.doc().objects.at(1).gear().shift, 0.3);
  // The first of these two undos takes back the shift, the second the change from 20 to 21.
  b.store.undo();
  b.store.undo();
  EXPECT_EQ(b.teeth(), 20);
}

TEST(StoreHistory, After201EditsOnly200CanBeUndone) {
  StoreBench b;
  for (int i = 0; i < 201; ++i) b.setTeeth(20 + i);  // the same key, but time stands still
  EXPECT_EQ(b.store.history().pastSize(), 1u) << "a stream of one field coalesces";
  StoreBench c;
  for (int i = 0; i < 201; ++i)
    c.store.edit("", [&](Document& d) { d.objects.at(1).name = "step " + std::to_string(i); });
  // The 201 edits are separate steps here, and the oldest falls out at the limit of 200.
  EXPECT_EQ(c.store.history().pastSize(), 200u);
  // More undos than there are steps: the last 50 find nothing and must leave the document alone.
  for (int i = 0; i < 250; ++i) c.store.undo();
  // The state before the first change is gone: the oldest left is after it.
  EXPECT_EQ(c.store.doc().objects.at(1).name, "step 0");
}

// Each step gives back the document as it was, down to what a file would not keep (an
// automatic key's sizes), with the view settings as they are now.
TEST(StoreHistory, UndoAndRedoRestoreEachDocumentExactlyButTheViewSettings) {
  StoreBench b;
  // Entry 0 is the starting document and entry i the state after i edits, so the loops below can
  // compare by index.
  std::vector<Document> seen{b.store.doc()};
  const std::function<void(Document&)> edits[] = {
      [](Document& d) { addChildObject(d, 1, ObjectType::Planetary); },
      [](Document& d) {
        d.objects.at(1).gear().hole.key = HoleKey{true, 3, 1.4, JsonValue()};
      },
      [](Document& d) {
        // The sum is not exactly 0.3 in binary, and neither is -1/3 in the last edit exact. Any
        // rounding while a step is stored or restored would break the equality below.
        d.objects.at(1).angle = 0.1 + 0.2;
        d.selectedId = 2;
      },
      [](Document& d) { d.drives[0].rpm = -1.0 / 3; },
  };
  for (const auto& edit : edits) {
    b.store.edit("", edit);
    seen.push_back(b.store.doc());
  }
  b.store.editView([](ViewSettings& v) { v.grid = false; });
  // View settings are not part of a step, so the remembered documents take over the current ones
  // before they are compared.
  const auto withView = [&](Document doc) {
    doc.settings.view = b.store.doc().settings.view;
    return doc;
  };
  // The decrement inside the condition makes the body see 3, 2, 1, 0 for five documents, and the
  // unsigned index stops without going below zero.
  for (std::size_t i = seen.size() - 1; i-- > 0;) {
    b.store.undo();
    EXPECT_EQ(b.store.doc(), withView(seen[i])) << "undo to " << i;
  }
  EXPECT_FALSE(b.store.history().canUndo());
  for (std::size_t i = 1; i < seen.size(); ++i) {
    b.store.redo();
    EXPECT_EQ(b.store.doc(), withView(seen[i])) << "redo to " << i;
  }
  EXPECT_FALSE(b.store.history().canRedo());
  EXPECT_FALSE(b.store.doc().settings.view.grid);
}

TEST(StoreHistory, ViewSettingsBypassHistoryAndSurviveUndo) {
  StoreBench b;
  b.setTeeth(20);
  b.store.editSettings("grid", [](Settings& s) { s.view.grid = false; });
  b.store.editSettings("theme", [](Settings& s) { s.view.theme = Theme::Dark; });
  // Only the teeth edit counts; the two view changes went past the history.
  EXPECT_EQ(b.store.history().pastSize(), 1u);
  b.store.undo();
  EXPECT_EQ(b.teeth(), 15);
  EXPECT_FALSE(b.store.doc().settings.view.grid);
  EXPECT_EQ(b.store.doc().settings.view.theme, Theme::Dark);
  b.store.redo();
  EXPECT_EQ(b.teeth(), 20);
  // The step was made while the grid was on, so redoing it must not bring the grid back.
  EXPECT_FALSE(b.store.doc().settings.view.grid);
}

TEST(StoreHistory, DesignSettingsAreUndoableUnderTheirKey) {
  StoreBench b;
  b.store.editSettings("unitSystem", [](Settings& s) { s.unitSystem = UnitSystem::Imperial; });
  // The store puts "settings:" before the given name, which keeps settings apart from object
  // fields such as "f:1:shift" when edits are merged.
  EXPECT_EQ(b.store.history().lastKey(), std::optional<std::string>("settings:unitSystem"));
  EXPECT_EQ(b.store.ctx().unitSystem, UnitSystem::Imperial);
  b.store.undo();
  EXPECT_EQ(b.store.doc().settings.unitSystem, UnitSystem::Metric);
}

TEST(StoreHistory, ANewEditAfterUndoEmptiesRedo) {
  StoreBench b;
  b.setTeeth(20);
  b.wait(2000);
  b.setTeeth(21);
  b.store.undo();
  EXPECT_TRUE(b.store.history().canRedo());
  b.store.edit("f:1:name", [](Document& d) { d.objects.at(1).name = "pinion"; });
  EXPECT_FALSE(b.store.history().canRedo());
  b.store.redo();  // nothing to redo: nothing changes
  EXPECT_EQ(b.teeth(), 20);
  EXPECT_EQ(b.store.doc().objects.at(1).name, "pinion");
}

TEST(StoreHistory, SelectingIsNoStepButUndoRestoresTheSnapshotsSelection) {
  StoreBench b;
  b.store.addChild(ObjectType::Gear);  // selects the new gear 2
  ASSERT_EQ(b.store.doc().selectedId, std::optional<int>(2));
  b.store.select(1);
  EXPECT_EQ(b.store.history().pastSize(), 1u);
  // The snapshot for this step is taken while gear 1 is selected. Selecting gear 2 afterwards adds
  // no step, so undo returns to gear 1.
  b.setTeeth(30, 1);
  b.store.select(2);
  EXPECT_EQ(b.store.history().pastSize(), 2u);
  b.store.undo();
  EXPECT_EQ(b.teeth(1), 15);
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(1));
  // An id that no object has clears the selection instead of keeping the old one.
  b.store.select(99);
  EXPECT_FALSE(b.store.doc().selectedId.has_value());
}

TEST(StoreHistory, TwoRemoveDrivePressesWithinTheWindowAreOneStep) {
  StoreBench b;
  Document doc = createDocument();
  const int first = *addChildObject(doc, 1, ObjectType::Planetary);
  const int second = *addChildObject(doc, first, ObjectType::Planetary);
  // Making a ring the second input adds a drive for it, so two sets bring the count from one to
  // three. All this happens on a document outside the store and leaves no history.
  setRole(doc, first, Member::Ring, Role::Input2);
  setRole(doc, second, Member::Ring, Role::Input2);
  ASSERT_EQ(doc.drives.size(), 3u);
  b.store.replaceDocument(doc, {true, false});
  b.store.removeDrive(b.store.doc().drives[2].id);
  // 1000 ms still falls inside the window, and removing a different drive does not open a new
  // step.
  b.wait(1000);
  b.store.removeDrive(b.store.doc().drives[1].id);
  ASSERT_EQ(b.store.doc().drives.size(), 1u);
  EXPECT_EQ(b.store.animation().thetas.size(), 1u);
  EXPECT_EQ(b.store.history().pastSize(), 1u);
  b.store.undo();
  EXPECT_EQ(b.store.doc().drives.size(), 3u);
  // The animation keeps one angle per drive, so its list has to grow and shrink with the drives,
  // through undo as well.
  EXPECT_EQ(b.store.animation().thetas.size(), 3u);
}

TEST(StoreHistory, AChangeThatChangesNothingLeavesNoStepAndKeepsRedo) {
  StoreBench b;
  b.setTeeth(20);
  // Back to 15 teeth with one step to redo, which the edit below must not discard.
  b.store.undo();
  int changes = 0;
  b.store.onChange([&] { ++changes; });
  b.setTeeth(15);  // the value it already has
  EXPECT_EQ(changes, 1) << "the panel still hears of it";
  EXPECT_FALSE(b.store.history().canUndo());
  EXPECT_TRUE(b.store.history().canRedo());
  b.store.removeSelected();  // the driver is selected: nothing
  b.store.addChild(ObjectType::Rack);
  b.store.addChild(ObjectType::Rack);  // the rack is selected; a rack can't take a rack
  // Only the first rack made a step. Neither the refused removal nor the refused second rack left
  // one.
  EXPECT_EQ(b.store.history().pastSize(), 1u);
}

}  // namespace
}  // namespace cw
