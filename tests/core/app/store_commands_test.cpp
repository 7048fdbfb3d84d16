// Structural commands, document replacement, display classes and the animation operations.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "core/app/display_classes.h"
#include "core/model/document_json.h"

namespace cw {
namespace {

using testing::StoreBench;

TEST(StoreCommands, AddRemoveClearAndChangeTypeAreUndoable) {
  StoreBench b;
  // A new object goes under the selected one and becomes the selection itself, so two calls build
  // the chain 1, 2, 3.
  b.store.addChild(ObjectType::Gear);
  b.store.addChild(ObjectType::Gear);  // to gear 2, the selection
  EXPECT_EQ(b.store.doc().objects.at(3).parentId, std::optional<int>(2));
  b.store.select(2);
  // Removing gear 2 takes its child 3 along, which leaves one object, and the selection moves to
  // the parent.
  b.store.removeSelected();
  EXPECT_EQ(b.store.doc().objects.size(), 1u);
  EXPECT_EQ(b.store.doc().selectedId, std::optional<int>(1));
  b.store.undo();
  EXPECT_EQ(b.store.doc().objects.size(), 3u);
  b.store.clearAll();
  EXPECT_EQ(b.store.doc().objects.size(), 1u);
  // Two additions and the clearing. The removal was undone, so it no longer counts, and clearing
  // started a new branch from there.
  EXPECT_EQ(b.store.history().pastSize(), 3u);
  b.store.undo();
  EXPECT_EQ(b.store.doc().objects.size(), 3u);
}

TEST(StoreCommands, ChangeTypeUsesTheBankAndReportsRefusals) {
  StoreBench b;
  b.store.addChild(ObjectType::Gear);
  // Differs from the default 15, so a gear freshly made by the second change of type could not
  // pass for the banked one.
  b.setTeeth(23, 2);
  b.store.changeType(ObjectType::Rack);
  EXPECT_TRUE(b.store.doc().objects.at(2).is(ObjectType::Rack));
  EXPECT_EQ(b.store.bank().count(ObjectType::Gear), 1u);
  b.store.changeType(ObjectType::Gear);
  EXPECT_EQ(b.teeth(2), 23) << "the gear's parameters come back from the bank";

  // Gear 1 drives the train and has to stay a type that can. The refusal comes back as a result
  // with a reason, and the history must not grow by an empty step.
  b.store.select(1);
  const std::size_t steps = b.store.history().pastSize();
  const EditResult refused = b.store.changeType(ObjectType::Rack);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, "The driver can't be a rack");
  EXPECT_EQ(b.store.history().pastSize(), steps);
  EXPECT_TRUE(b.store.changeType(ObjectType::Gear).ok);  // same type: nothing
  EXPECT_EQ(b.store.history().pastSize(), steps);
}

TEST(StoreCommands, AReplacedDocumentWithResetHistoryLeavesNothingToUndo) {
  StoreBench b;
  b.setTeeth(20);
  Document other = createDocument();
  other.objects.at(1).gear().N = 40;
  // The first flag says whether the history is reset. With false the replacement is a step of its
  // own on top of the teeth edit, so one undo returns to 20 teeth.
  b.store.replaceDocument(other, {false, false});
  EXPECT_EQ(b.store.history().pastSize(), 2u) << "a replacement is one step";
  b.store.undo();
  EXPECT_EQ(b.teeth(), 20);
  // The undo just before left something to redo, so this shows that a reset empties both
  // directions.
  b.store.replaceDocument(other, {true, false});
  EXPECT_FALSE(b.store.history().canUndo());
  EXPECT_FALSE(b.store.history().canRedo());
  // With an empty history undo does nothing and the 40 teeth stay.
  b.store.undo();
  EXPECT_EQ(b.teeth(), 40);
}

TEST(StoreCommands, ReplacingZeroesTheDriveAngles) {
  StoreBench b;
  b.store.stepAnimation(0.05, 1);
  // Without an angle to clear, the check after the replacement would prove nothing.
  ASSERT_GT(b.store.animation().thetas[0], 0);
  b.store.replaceDocument(createDocument(), {true, false});
  EXPECT_EQ(b.store.animation().thetas, std::vector<double>{0.0});
}

TEST(StoreCommands, NewDocumentKeepsTheViewSettingsAndForgetsTheFile) {
  StoreBench b;
  b.store.setFileName("pump");
  // Labels are a view setting and outlive the new document. The curve tolerance set next belongs
  // to the design and returns to its default of 0.002.
  b.store.editSettings("labels", [](Settings& s) { s.view.labels = false; });
  b.store.editSettings("curveTolerance", [](Settings& s) { s.curveTolerance = 0.01; });
  b.setTeeth(30);
  b.store.newDocument();
  EXPECT_FALSE(b.store.fileName().has_value());
  EXPECT_FALSE(b.store.doc().settings.view.labels);
  EXPECT_DOUBLE_EQ(b.store.doc().settings.curveTolerance, 0.002);
  EXPECT_EQ(b.teeth(), 15);
  EXPECT_FALSE(b.store.history().canUndo());
  EXPECT_EQ(b.stage.fits, 1) << "a new document has no stored view: fitted";
}

TEST(StoreCommands, DisplayClassesFollowTheSettingsAndAreStoredWhenTheyChange) {
  ViewSettings s;
  // The theme comes first, followed by one hide class for each display switch that is off. By
  // default three of the seven are off.
  EXPECT_EQ(displayClasses(s), "blueprint hide-curves hide-nodes hide-loa");
  s.theme = Theme::Light;
  // This and the next line flip all seven switches, so the four classes missing before now appear
  // and the three others go.
  s.grid = s.guides = s.labels = s.centerMarks = false;
  s.curveTypes = s.bezierNodes = s.lineOfAction = true;
  EXPECT_EQ(displayClasses(s), "light hide-grid hide-guides hide-labels hide-marks");

  StoreBench b;
  EXPECT_EQ(b.host.storage.values.at(kViewClassKey), "blueprint hide-curves hide-nodes hide-loa");
  std::string seen;
  b.store.hooks().displayClasses.push_back([&](const std::string& c) { seen = c; });
  // The bench has already stored its classes by now, so the test counts writes from here.
  const int writes = b.host.storage.writes;
  b.setTeeth(20);
  EXPECT_EQ(b.host.storage.writes, writes) << "unchanged classes are not written again";
  b.store.editSettings("theme", [](Settings& t) { t.view.theme = Theme::Dark; });
  EXPECT_EQ(seen, "dark hide-curves hide-nodes hide-loa");
  EXPECT_EQ(b.host.storage.values.at(kViewClassKey), seen);
}

TEST(StoreCommands, InitialClassesAreTheStoredOnesCleanedOrBlueprint) {
  struct Case {
    std::optional<std::string> stored;
    bool fail;
    const char* expected;
  };
  // The cases in turn: nothing stored gives the default theme; unknown words are dropped; a
  // missing theme becomes blueprint, placed first; of two themes the first wins; a failing read
  // counts as nothing stored.
  const Case cases[] = {
      {std::nullopt, false, "blueprint"},
      {"dark hide-grid ready", false, "dark hide-grid"},
      {"hide-labels <script>", false, "blueprint hide-labels"},
      {"light dark", false, "light"},
      {"dark", true, "blueprint"},
  };
  for (const Case& c : cases) {
    MemoryStorage storage;
    if (c.stored) storage.values[kViewClassKey] = *c.stored;
    storage.failReads = c.fail;
    EXPECT_EQ(initialViewClasses(storage), c.expected) << c.stored.value_or("(none)");
  }
}

TEST(StoreCommands, RefreshRunsTheLaterStepsInOrderAndSelectionSkipsTheSolve) {
  StoreBench b;
  std::vector<std::string> order;
  auto& h = b.store.hooks();
  h.lostMotion.push_back([&] { order.push_back("lostMotion"); });
  h.loads.push_back([&] { order.push_back("loads"); });
  h.stageGrid.push_back([&] { order.push_back("grid"); });
  h.scene.push_back([&](SyncCause) { order.push_back("scene"); });
  // This hook is registered but appears in neither expected list: with the flat view showing, a
  // refresh goes to the scene and leaves the 3D view alone.
  h.view3d.push_back([&](SyncCause) { order.push_back("view3d"); });
  h.panel.push_back([&](SyncCause) { order.push_back("panel"); });
  b.store.onChange([&] { order.push_back("change"); });
  b.store.refresh();
  EXPECT_EQ(order,
            (std::vector<std::string>{"lostMotion", "loads", "grid", "scene", "panel", "change"}));
  // Selecting changes no geometry, so lost motion, loads and grid are left out and only the
  // displays and the change listeners run.
  order.clear();
  b.store.select(1);
  EXPECT_EQ(order, (std::vector<std::string>{"scene", "panel", "change"}));
}

TEST(StoreAnimation, PlayFreezeResetAndDirectionOverrides) {
  StoreBench b;
  EXPECT_FALSE(b.store.isStopped());
  b.store.stepAnimation(0.1, 0.1);
  EXPECT_NEAR(b.store.animation().thetas[0], 6 * 2 * kPi / 60 * 0.1, 1e-12);
  b.store.freeze();
  EXPECT_TRUE(b.store.isStopped());
  // The override takes the place of the drive's own speed in the kinematics, so dirs holds -1
  // instead of 6, even while the train is frozen.
  b.store.setDriveDir(0, -1);
  EXPECT_EQ(b.store.kin().dirs, std::vector<double>{-1}) << "an override walks again";
  // Resetting clears the override along with the angle, and the direction falls back to the
  // drive's 6 rpm.
  b.store.resetAnimation();
  EXPECT_EQ(b.store.animation().thetas, std::vector<double>{0.0});
  EXPECT_EQ(b.store.kin().dirs, std::vector<double>{6});
  b.store.setDriveDir(0, -1);
  // The result is the new state: true because the train now runs, and false from the second call,
  // which stops it.
  EXPECT_TRUE(b.store.togglePlay());
  EXPECT_FALSE(b.store.animation().driveDirs[0].has_value());
  EXPECT_EQ(b.store.kin().dirs, std::vector<double>{6}) << "starting clears the overrides";
  EXPECT_FALSE(b.store.togglePlay());
}

// A panel button that starts, stops or resets the train must wake a sleeping frame loop, also
// when nothing of the document changes.
TEST(StoreAnimation, EveryAnimationCommandTellsItsListeners) {
  StoreBench b;
  int told = 0;
  b.store.onAnimationChange([&] { ++told; });
  // The commands run in this order on one store, so each starts from the state the one before
  // left: the train runs, stops, starts again, freezes, and is stopped for the last two.
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"stop", [&] { b.store.togglePlay(); }},
      {"start", [&] { b.store.togglePlay(); }},
      {"freeze", [&] { b.store.freeze(); }},
      {"reset", [&] { b.store.resetAnimation(); }},
      {"direction", [&] { b.store.setDriveDir(0, -1); }},
  };
  for (const auto& [name, run] : commands) {
    const int before = told;
    run();
    EXPECT_EQ(told, before + 1) << name;
  }
  // Possible only because the freeze above left the train stopped; a running train refuses to be
  // turned.
  EXPECT_TRUE(b.store.startTurn(1, "body", {10, 0}));
  b.store.endTurn();
  // Five commands, plus one call for the start and one for the end of the turn.
  EXPECT_EQ(told, 7);
}

TEST(StoreAnimation, TurningByHandNeedsTheTrainStopped) {
  StoreBench b;
  EXPECT_FALSE(b.store.startTurn(1, "body", {10, 0}));
  b.store.freeze();
  ASSERT_TRUE(b.store.startTurn(1, "body", {10, 0}));
  b.wait(50);
  // From (10, 0) to (0, 10) the pointer makes a quarter turn about the origin, which the drive
  // angle must follow exactly.
  b.store.moveTurn({0, 10});
  b.wait(200);
  b.store.endTurn();  // released long after the last move: set exactly, no throw
  EXPECT_NEAR(b.store.animation().thetas[0], kPi / 2, 1e-9);
  EXPECT_FALSE(b.store.animation().throwing.has_value());
}

}  // namespace
}  // namespace cw
