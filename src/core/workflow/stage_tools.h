// The stage tools: the row of buttons at the stage's top right (2D or 3D, the zooms or the 3D
// projection, undo and redo, Help and Info), as typed data for a host to draw.
#pragma once

#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/workflow/commands.h"

namespace cw {

// Where the row sits: its distance from the stage's top and right edges, in px.
inline constexpr int kStageToolsTop = 14;
inline constexpr int kStageToolsRight = 11;

// Buttons of one group other than `None` sit together as one choice (one of them checked).
enum class StageToolGroup { None, ViewMode, Projection };
// A button drawn as an icon has no text.
enum class StageToolIcon { None, Undo, Redo };

struct StageTool {
  Command command = Command::ZoomAll;  // what pressing it runs, as a menu choice does
  std::string text;                    // empty for an icon button
  std::string title;                   // tooltip
  StageToolIcon icon = StageToolIcon::None;
  StageToolGroup group = StageToolGroup::None;
  bool checkable = false;  // a choice of its group or a toggle
  bool checked = false;
  bool enabled = true;
  bool operator==(const StageTool&) const = default;
};

// The row left to right for the menu state: in 2D Fit, Selection and 100%, in 3D the projection
// and Fit; undo and redo enabled while the history has a step; Help and Info marked while their
// panel shows.
std::vector<StageTool> stageTools(const MenuState& state);

}  // namespace cw
