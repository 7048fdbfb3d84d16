// The stage tools' buttons, their texts and marks.
#include "core/workflow/stage_tools.h"

#include "core/workflow/menu.h"

namespace cw {

// Builds the stage's button row afresh from the menu state, keeping nothing between calls. Each
// button goes through `add`, which takes its checked and enabled marks from itemMarks; what `add`
// has no parameter for, an icon or a forced checkable, is set on the reference it returns. The
// view mode picks the middle buttons: the projections and Fit in Solid, the three zooms otherwise.
std::vector<StageTool> stageTools(const MenuState& state) {
  std::vector<StageTool> row;
  auto add = [&](Command command, std::string text, std::string title,
                 StageToolGroup group = StageToolGroup::None) -> StageTool& {
    const ItemMarks marks = itemMarks(state, command);
    StageTool tool;
    tool.command = command;
    tool.text = std::move(text);
    tool.title = std::move(title);
    tool.group = group;
    // Marks without a checked value make a plain button; a value of false makes a checkable one
    // that is unchecked.
    tool.checkable = marks.checked.has_value();
    tool.checked = marks.checked.value_or(false);
    tool.enabled = marks.enabled;
    row.push_back(std::move(tool));
    // The reference points into `row` and holds only until the next `add`, as push_back may move
    // the elements.
    return row.back();
  };
  using C = Command;
  add(C::View2d, "2D", "The 2D editor", StageToolGroup::ViewMode);
  add(C::View3d, "3D",
      "3D settings: tooth form, helix and face width of the selected layer (Esc goes back)",
      StageToolGroup::ViewMode);
  if (state.viewMode == ViewMode::Solid) {
    add(C::ProjectionAxonometric, "Axonometric",
        "Parallel projection: sizes don't shrink with distance", StageToolGroup::Projection);
    add(C::ProjectionPerspective, "Perspective", "", StageToolGroup::Projection);
    add(C::ZoomAll, "Fit", "Fit the layer (F)");
  } else {
    add(C::ZoomAll, "Fit", "Fit everything (F / double-click)");
    add(C::ZoomSelection, "Selection", "Zoom to the selected object (S)");
    add(C::Zoom100, "100%", "Real size: 1 mm on screen is 1 mm at 96 px per inch (1)");
  }
  add(C::Undo, "", "Undo (Ctrl/Cmd+Z)").icon = StageToolIcon::Undo;
  add(C::Redo, "", "Redo (Ctrl/Cmd+Shift+Z)").icon = StageToolIcon::Redo;
  // The manual's panel is not built yet: the button keeps its place, disabled, and says why.
  StageTool& help = add(C::Manual, "Help",
                        isPendingFeature(C::Manual)
                            ? "The user manual: not available yet"
                            : "Show / hide the user manual (H) \u00B7 Shift: open it in a new tab");
  help.checkable = true;
  add(C::ToggleInfo, "Info", "Show / hide the details of the selected object (I)");
  return row;
}

}  // namespace cw
