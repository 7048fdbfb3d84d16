// Each command's id, label and shortcut.
#include "core/workflow/commands.h"

namespace cw {

namespace {

// Maps each command to a fixed row of id, label, shortcut text and a checkable flag. The switch in
// commandInfo picks the row, and two small helpers build it: one for plain actions, one for
// entries that can carry a check mark. Nothing is stored or bound to a key here, so a row only
// describes its command and the same command gives the same row on every call.
constexpr CommandInfo item(std::string_view id, std::string_view label, std::string_view key = {}) {
  return CommandInfo{id, label, key, false};
}

// Sets only the fact that the command can be checked. Whether it is checked at the moment is not
// part of CommandInfo, so the caller has to get that from elsewhere.
constexpr CommandInfo check(std::string_view id, std::string_view label,
                            std::string_view key = {}) {
  return CommandInfo{id, label, key, true};
}

}  // namespace

// The views in the result point at string literals, which live as long as the program, so a caller
// may keep them without copying.
CommandInfo commandInfo(Command command) {
  // No default: a command added to the enumeration does not build until it has its row.
  switch (command) {
    case Command::New:
      return item("new", "New", "Ctrl+N");
    case Command::Open:
      return item("open", "Open\u2026", "Ctrl+O");
    case Command::Close:
      return item("close", "Close", "Ctrl+W");
    case Command::Save:
      return item("save", "Save", "Ctrl+S");
    case Command::SaveAs:
      return item("save_as", "Save As\u2026", "Ctrl+Shift+S");
    case Command::ImportShareLink:
      // Ids do not follow from the enumerator names: ImportShareLink is "import_link",
      // CopyShareLink is "share_link" and Manual is "help". Code that looks a command up by its id
      // must take the id from here.
      return item("import_link", "Share Link\u2026");
    case Command::ExportSvgAll:
      return item("export_svg_all", "SVG \u2013 All Gears\u2026");
    case Command::ExportSvgSelected:
      return item("export_svg_selected", "SVG \u2013 Selected\u2026");
    case Command::ExportDxfAll:
      return item("export_dxf_all", "DXF \u2013 All Gears\u2026");
    case Command::ExportDxfSelected:
      return item("export_dxf_selected", "DXF \u2013 Selected\u2026");
    case Command::ExportStlSelected:
      return item("export_stl_selected", "STL \u2013 Selected\u2026");
    case Command::ExportObjSelected:
      return item("export_obj_selected", "OBJ \u2013 Selected\u2026");
    case Command::CopyShareLink:
      return item("share_link", "Copy Share Link");
    case Command::Quit:
      return item("quit", "Exit");
    case Command::Undo:
      return item("undo", "Undo", "Ctrl+Z");
    case Command::Redo:
      return item("redo", "Redo", "Ctrl+Y");
    // The stage's own keys; the menu does not show them.
    case Command::RemoveSelected:
      // This row and the next two leave the key empty, so a reader of CommandInfo cannot learn
      // from it which key the stage uses.
      return item("remove_selected", "Delete");
    case Command::TogglePlay:
      return item("toggle_play", "Play/Pause");
    case Command::ClearSelection:
      return item("clear_selection", "Clear Selection");
    case Command::View2d:
      // The 2D and 3D views are two checkable commands, not one toggle, and so are the
      // projections, units and themes. The rows do not say that the members of such a group
      // exclude each other.
      return check("view_2d", "2D");
    case Command::View3d:
      return check("view_3d", "3D");
    case Command::ZoomAll:
      return item("zoom_all", "Fit All", "F");
    case Command::ZoomSelection:
      return item("zoom_selection", "Zoom to Selection", "S");
    case Command::ZoomConnection:
      return item("zoom_connection", "Zoom to Connection", "C");
    case Command::Zoom100:
      return item("zoom_100", "Real Size (100%)", "1");
    case Command::ProjectionAxonometric:
      return check("projection_axonometric", "Axonometric");
    case Command::ProjectionPerspective:
      return check("projection_perspective", "Perspective");
    case Command::ToggleInfo:
      return check("info", "Info Box", "I");
    case Command::ToggleGrid:
      return check("set_grid", "Grid");
    case Command::ToggleGuides:
      return check("set_guides", "Gear Guides");
    case Command::ToggleLabels:
      return check("set_labels", "Gear Labels");
    case Command::ToggleCenterMarks:
      return check("set_centerMarks", "Center Marks");
    case Command::ToggleCurveTypes:
      return check("set_curveTypes", "Curve Types");
    case Command::ToggleBezierNodes:
      return check("set_bezierNodes", "B\u00e9zier Nodes");
    case Command::ToggleLineOfAction:
      return check("set_lineOfAction", "Line of Action");
    case Command::ToggleLostMotion:
      return check("set_lostMotion", "Lost Motion");
    case Command::UnitsMetric:
      return check("units_metric", "Metric");
    case Command::UnitsImperial:
      return check("units_imperial", "Imperial");
    case Command::ThemeLight:
      return check("theme_light", "Light");
    case Command::ThemeBlueprint:
      return check("theme_blueprint", "Blueprint");
    case Command::ThemeDark:
      return check("theme_dark", "Dark");
    case Command::NewWebView:
      return item("pro_new_view", "New Web View");
    case Command::Websites:
      return item("pro_websites", "Websites\u2026");
    case Command::Manual:
      return item("help", "Cogwright Manual", "H");
    case Command::About:
      return item("about", "About Cogwright Pro");
  }
  // Reached only by a value that matches no enumerator, such as a bad cast from an integer; the
  // caller then gets an empty id and label.
  return item("", "");
}

}  // namespace cw
