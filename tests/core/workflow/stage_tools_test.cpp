// The stage tools: the row's buttons in 2D and 3D with their marks, and each button running its
// command through the front end as a menu choice does (3D mode, the projection, the zooms).
#include "core/workflow/stage_tools.h"

#include <gtest/gtest.h>

#include "core/app/stage_notice.h"
#include "core/workflow/stage_keys.h"
#include "workflow_fixtures.h"

namespace cw::testing {
namespace {

// Builds the stage's button row from a menu state and checks its order, titles and marks, then
// presses buttons against a whole front end. In those later tests a press looks the button up in
// the latest menu state the shell received, runs its command and lets the test read the store, the
// recorded zooms or the next menu state. Rows are snapshots: after a state change they have to be
// built again. The lookup helpers find a button by its command, and the press helper by its text.
std::vector<std::string> texts(const std::vector<StageTool>& row) {
  std::vector<std::string> out;
  for (const StageTool& t : row) out.push_back(t.text.empty() ? "icon" : t.text);
  return out;
}

// The reference points into the given row, so the row has to outlive it. A temporary row will do
// only while the result is used within the same expression.
const StageTool& tool(const std::vector<StageTool>& row, Command command) {
  for (const StageTool& t : row)
    if (t.command == command) return t;
  // ADD_FAILURE does not end the test, so something must still be returned; being static, this
  // blank tool stays valid after the call.
  static const StageTool none;
  ADD_FAILURE() << "no tool for " << commandInfo(command).id;
  return none;
}

bool has(const std::vector<StageTool>& row, Command command) {
  for (const StageTool& t : row)
    if (t.command == command) return true;
  return false;
}

TEST(StageTools, ZoomsIn2dAndTheProjectionIn3d) {
  struct Case {
    ViewMode mode;
    std::vector<std::string> texts;
    const char* fitTitle;
  };
  const Case cases[] = {
      {ViewMode::Flat,
       {"2D", "3D", "Fit", "Selection", "100%", "icon", "icon", "Help", "Info"},
       "Fit everything (F / double-click)"},
      {ViewMode::Solid,
       {"2D", "3D", "Axonometric", "Perspective", "Fit", "icon", "icon", "Help", "Info"},
       "Fit the layer (F)"},
  };
  for (const Case& c : cases) {
    MenuState s;
    s.viewMode = c.mode;
    const std::vector<StageTool> row = stageTools(s);
    EXPECT_EQ(texts(row), c.texts);
    const bool solid = c.mode == ViewMode::Solid;
    EXPECT_EQ(tool(row, Command::View2d).checked, !solid);
    EXPECT_EQ(tool(row, Command::View3d).checked, solid);
    EXPECT_TRUE(tool(row, Command::View3d).enabled);
    EXPECT_EQ(tool(row, Command::View3d).group, StageToolGroup::ViewMode);
    EXPECT_EQ(tool(row, Command::ZoomAll).title, c.fitTitle);
    // Zooming to the selection and to real size belongs to the flat view only, and the projection
    // buttons take their place in 3D. Both rows thus have nine buttons.
    EXPECT_EQ(has(row, Command::ZoomSelection), !solid);
    EXPECT_EQ(has(row, Command::Zoom100), !solid);
    EXPECT_EQ(has(row, Command::ProjectionPerspective), solid);
    for (const StageTool& t : row) {
      // With a default state only Undo, Redo and the manual may be disabled; any other disabled
      // button fails.
      EXPECT_TRUE(t.enabled || t.command == Command::Undo || t.command == Command::Redo ||
                  t.command == Command::Manual)
          << t.text;
      // A button shows either an icon or a text, never both and never neither.
      EXPECT_EQ(t.icon != StageToolIcon::None, t.text.empty()) << t.title;
    }
  }
  MenuState s;
  EXPECT_EQ(tool(stageTools(s), Command::View3d).title,
            "3D settings: tooth form, helix and face width of the selected layer (Esc goes back)");
  EXPECT_EQ(tool(stageTools(s), Command::Zoom100).title,
            "Real size: 1 mm on screen is 1 mm at 96 px per inch (1)");
}

TEST(StageTools, MarksFollowTheState) {
  MenuState s;
  s.viewMode = ViewMode::Solid;
  std::vector<StageTool> row = stageTools(s);
  // An unset projection reads axonometric.
  EXPECT_TRUE(tool(row, Command::ProjectionAxonometric).checked);
  EXPECT_FALSE(tool(row, Command::ProjectionPerspective).checked);
  EXPECT_EQ(tool(row, Command::ProjectionAxonometric).title,
            "Parallel projection: sizes don't shrink with distance");
  // This reference and the one to the help button point into the row, so they must not be used
  // after the row is assigned again below.
  const StageTool& undo = tool(row, Command::Undo);
  EXPECT_EQ(undo.icon, StageToolIcon::Undo);
  EXPECT_EQ(undo.title, "Undo (Ctrl/Cmd+Z)");
  EXPECT_FALSE(undo.enabled);
  EXPECT_FALSE(tool(row, Command::Redo).enabled);
  EXPECT_EQ(tool(row, Command::Redo).icon, StageToolIcon::Redo);
  const StageTool& help = tool(row, Command::Manual);
  EXPECT_FALSE(help.enabled);
  EXPECT_EQ(help.title, "The user manual: not available yet");
  EXPECT_FALSE(tool(row, Command::ToggleInfo).checked);

  s.view.projection = Projection::Perspective;
  s.canUndo = true;
  s.info = true;
  // Changing the state does not touch a row already built, hence the new call.
  row = stageTools(s);
  EXPECT_FALSE(tool(row, Command::ProjectionAxonometric).checked);
  EXPECT_TRUE(tool(row, Command::ProjectionPerspective).checked);
  EXPECT_TRUE(tool(row, Command::Undo).enabled);
  // Undo and Redo are enabled separately: being able to undo leaves Redo off until canRedo is set.
  EXPECT_FALSE(tool(row, Command::Redo).enabled);
  EXPECT_TRUE(tool(row, Command::ToggleInfo).checkable);
  EXPECT_TRUE(tool(row, Command::ToggleInfo).checked);
  s.canRedo = true;
  EXPECT_TRUE(tool(stageTools(s), Command::Redo).enabled);
}

// Presses a tool of the row the shell was last sent, as the stage does.
void press(ShellBench& b, const std::string& text) {
  for (const StageTool& t : stageTools(b.shell.menuStates.back()))
    if (t.text == text) {
      // A disabled button must not run. The ASSERT leaves only this helper, so the calling test
      // carries on after the failure.
      ASSERT_TRUE(t.enabled) << text;
      return b.front->run(t.command);
    }
  ADD_FAILURE() << "no tool " << text;
}

TEST(StageTools, ThreeDAndBackWithTheNoticeWhileNoViewIsAttached) {
  ShellBench b;
  std::vector<StageDisplay> shown;
  // Records each display update, so the size of the list also shows how many updates the mode
  // switches caused.
  b.store().hooks().stageDisplay.push_back([&](const StageDisplay& d) { shown.push_back(d); });
  EXPECT_TRUE(itemMarks(b.shell.menuStates.back(), Command::View3d).enabled);

  press(b, "3D");
  EXPECT_EQ(b.store().viewMode(), ViewMode::Solid);
  // With no 3D view available the mode still changes; the notice then stands in for stage, canvas
  // and scale.
  EXPECT_FALSE(b.store().view3dAvailable());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].stageVisible);
  EXPECT_FALSE(shown[0].canvasVisible);
  EXPECT_TRUE(shown[0].noticeVisible);
  EXPECT_FALSE(shown[0].scaleVisible);
  EXPECT_EQ(itemMarks(b.shell.menuStates.back(), Command::View3d).checked, true);
  EXPECT_EQ(itemMarks(b.shell.menuStates.back(), Command::View2d).checked, false);
  // The third button follows "2D" and "3D", and shows that the row sent to the shell is already
  // the 3D one.
  EXPECT_EQ(texts(stageTools(b.shell.menuStates.back()))[2], "Axonometric");

  // Escape in 3D asks for 2D, which the menu's item runs too.
  StageKeyPress escape;
  escape.key = StageKey::Escape;
  escape.view3d = true;
  const std::optional<Command> back = stageKey(escape).command;
  // Fatal, because the optional is dereferenced on the next line.
  ASSERT_EQ(back, std::optional<Command>(Command::View2d));
  b.front->run(*back);
  EXPECT_EQ(b.store().viewMode(), ViewMode::Flat);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].stageVisible);
  EXPECT_FALSE(shown[1].noticeVisible);
  EXPECT_TRUE(shown[1].scaleVisible);

  press(b, "3D");
  press(b, "2D");
  EXPECT_EQ(b.store().viewMode(), ViewMode::Flat);
  // Two updates from before and one for each of the two presses.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(kNo3dNotice.title, "3D settings");
}

TEST(StageTools, ProjectionIsAViewSettingWithoutAnUndoStep) {
  ShellBench b;
  press(b, "3D");
  // Taken after entering 3D and compared later, so the test does not depend on whether the bench
  // starts with an undo step.
  const bool couldUndo = b.store().history().canUndo();
  press(b, "Perspective");
  EXPECT_EQ(b.store().doc().settings.view.projection, Projection::Perspective);
  EXPECT_EQ(b.store().history().canUndo(), couldUndo);
  // The projection is stored in the document's settings, yet changing it does not mark the
  // document as edited.
  EXPECT_FALSE(b.front->edited());
  EXPECT_TRUE(tool(stageTools(b.shell.menuStates.back()), Command::ProjectionPerspective).checked);
  press(b, "Axonometric");
  EXPECT_EQ(b.store().doc().settings.view.projection, Projection::Axonometric);
  press(b, "Fit");
  // Exactly one zoom: neither the 3D switch nor the projection buttons asked for any.
  EXPECT_EQ(b.zooms, std::vector<ZoomKind>{ZoomKind::All});
}

TEST(StageTools, ZoomsInfoAndUndoRunTheirCommands) {
  ShellBench b;
  b.store().select(1);
  press(b, "Fit");
  press(b, "Selection");
  press(b, "100%");
  EXPECT_EQ(b.zooms, (std::vector<ZoomKind>{ZoomKind::All, ZoomKind::Selection, ZoomKind::Actual}));
  press(b, "Info");
  EXPECT_TRUE(b.front->infoShown());
  EXPECT_TRUE(tool(stageTools(b.shell.menuStates.back()), Command::ToggleInfo).checked);

  const int before = b.teeth();
  b.setTeeth(before + 5);
  // A copy, not a reference: the row is a temporary that is gone after this statement.
  const StageTool undo = tool(stageTools(b.shell.menuStates.back()), Command::Undo);
  ASSERT_TRUE(undo.enabled);
  b.front->run(undo.command);
  // One undo takes back the whole change of five teeth, and the step becomes available to Redo.
  EXPECT_EQ(b.teeth(), before);
  EXPECT_TRUE(tool(stageTools(b.shell.menuStates.back()), Command::Redo).enabled);
}

}  // namespace
}  // namespace cw::testing
