// Every command the user gives through the menu, its shortcuts or the stage's single keys, one
// enumerator each, and the id, label and shortcut each is named and shown by.
#pragma once

#include <string_view>

namespace cw {

// A new command is one enumerator here. The build then asks for its row in `commandInfo`
// and its action in `FrontEnd::run` (both switch over every command without a default);
// `menuTree` places it in the menu.
enum class Command {
  New,
  Open,
  Close,
  Save,
  SaveAs,
  ImportShareLink,
  ExportSvgAll,
  ExportSvgSelected,
  ExportDxfAll,
  ExportDxfSelected,
  ExportStlSelected,
  ExportObjSelected,
  CopyShareLink,
  Quit,
  Undo,
  Redo,
  RemoveSelected,
  TogglePlay,
  ClearSelection,
  View2d,
  View3d,
  ZoomAll,
  ZoomSelection,
  ZoomConnection,
  Zoom100,
  ProjectionAxonometric,  // the 3D view's projection; on the stage tools, not in the menu
  ProjectionPerspective,
  ToggleInfo,
  ToggleGrid,
  ToggleGuides,
  ToggleLabels,
  ToggleCenterMarks,
  ToggleCurveTypes,
  ToggleBezierNodes,
  ToggleLineOfAction,
  ToggleLostMotion,
  UnitsMetric,
  UnitsImperial,
  ThemeLight,
  ThemeBlueprint,
  ThemeDark,
  NewWebView,
  Websites,
  Manual,
  About,
};

struct CommandInfo {
  std::string_view id;     // a stable name: the log's and the menu items' object names
  std::string_view label;  // as the menu shows it
  std::string_view key;    // the shortcut text shown, e.g. "Ctrl+Shift+S"; empty for none
  bool checkable = false;
};

CommandInfo commandInfo(Command command);

}  // namespace cw
