// The menu tree and its marks.
#include "core/workflow/menu.h"

#include "core/model/document.h"

namespace cw {

namespace {

MenuEntry item(std::string id, std::string label, std::string key = "") {
  MenuEntry e;
  e.id = std::move(id);
  e.label = std::move(label);
  e.key = std::move(key);
  return e;
}

MenuEntry check(std::string id, std::string label, std::string key = "") {
  MenuEntry e = item(std::move(id), std::move(label), std::move(key));
  e.checkable = true;
  return e;
}

MenuEntry separator() {
  MenuEntry e;
  e.kind = MenuEntry::Kind::Separator;
  return e;
}

MenuEntry submenu(std::string label, std::vector<MenuEntry> items) {
  MenuEntry e;
  e.kind = MenuEntry::Kind::Submenu;
  e.label = std::move(label);
  e.items = std::move(items);
  return e;
}

std::vector<MenuEntry> buildTree() {
  return {
      submenu("File",
              {item("new", "New", "Ctrl+N"), item("open", "Open\u2026", "Ctrl+O"), separator(),
               item("close", "Close", "Ctrl+W"), separator(), item("save", "Save", "Ctrl+S"),
               item("save_as", "Save As\u2026", "Ctrl+Shift+S"), separator(),
               submenu("Import", {item("import_link", "Share Link\u2026")}),
               submenu("Export",
                       {item("export_svg_all", "SVG \u2013 All Gears\u2026"),
                        item("export_svg_selected", "SVG \u2013 Selected\u2026"),
                        item("export_dxf_all", "DXF \u2013 All Gears\u2026"),
                        item("export_dxf_selected", "DXF \u2013 Selected\u2026"),
                        item("export_stl_selected", "STL \u2013 Selected\u2026"),
                        item("export_obj_selected", "OBJ \u2013 Selected\u2026")}),
               separator(), item("share_link", "Copy Share Link"), separator(),
               item("quit", "Exit")}),
      submenu("Edit", {item("undo", "Undo", "Ctrl+Z"), item("redo", "Redo", "Ctrl+Y")}),
      submenu("View",
              {check("view_2d", "2D"), check("view_3d", "3D"), separator(),
               item("zoom_all", "Fit All", "F"), item("zoom_selection", "Zoom to Selection", "S"),
               item("zoom_connection", "Zoom to Connection", "C"),
               item("zoom_100", "Real Size (100%)", "1"), separator(),
               check("info", "Info Box", "I"), separator(), check("set_grid", "Grid"),
               check("set_guides", "Gear Guides"), check("set_labels", "Gear Labels"),
               check("set_centerMarks", "Center Marks"), check("set_curveTypes", "Curve Types"),
               check("set_bezierNodes", "B\u00e9zier Nodes"),
               check("set_lineOfAction", "Line of Action"), check("set_lostMotion", "Lost Motion"),
               separator(),
               submenu("Unit System",
                       {check("units_metric", "Metric"), check("units_imperial", "Imperial")}),
               submenu("Color Theme", {check("theme_light", "Light"),
                                       check("theme_blueprint", "Blueprint"),
                                       check("theme_dark", "Dark")})}),
      submenu("Web Views",
              {item("pro_new_view", "New Web View"), separator(),
               item("pro_websites", "Websites\u2026")}),
      submenu("Help", {item("help", "Cogwright Manual", "H"), separator(),
                       item("website", kWebsiteLabel), separator(),
                       item("about", "About Cogwright Pro")}),
  };
}

template <typename T>
void take(const Json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->template get<bool>();
  } else {
    if (it->is_string()) out = it->template get<std::string>();
  }
}

}  // namespace

const std::vector<MenuEntry>& menuTree() {
  static const std::vector<MenuEntry> tree = buildTree();
  return tree;
}

std::string menuStateJson(const MenuState& s) {
  Json j = Json::object();
  j["canUndo"] = s.canUndo;
  j["canRedo"] = s.canRedo;
  j["hasSelection"] = s.hasSelection;
  j["viewMode"] = s.viewMode;
  j["grid"] = s.grid;
  j["guides"] = s.guides;
  j["labels"] = s.labels;
  j["centerMarks"] = s.centerMarks;
  j["curveTypes"] = s.curveTypes;
  j["bezierNodes"] = s.bezierNodes;
  j["lineOfAction"] = s.lineOfAction;
  j["lostMotion"] = s.lostMotion;
  j["theme"] = s.theme;
  j["unitSystem"] = s.unitSystem;
  j["info"] = s.info;
  return j.dump();
}

std::optional<MenuState> readMenuState(const std::string& json) {
  const Json j = Json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  MenuState s;
  take(j, "canUndo", s.canUndo);
  take(j, "canRedo", s.canRedo);
  take(j, "hasSelection", s.hasSelection);
  take(j, "viewMode", s.viewMode);
  take(j, "grid", s.grid);
  take(j, "guides", s.guides);
  take(j, "labels", s.labels);
  take(j, "centerMarks", s.centerMarks);
  take(j, "curveTypes", s.curveTypes);
  take(j, "bezierNodes", s.bezierNodes);
  take(j, "lineOfAction", s.lineOfAction);
  take(j, "lostMotion", s.lostMotion);
  take(j, "theme", s.theme);
  take(j, "unitSystem", s.unitSystem);
  take(j, "info", s.info);
  return s;
}

bool isPendingFeature(const std::string& id) {
  return id == "view_3d" || id == "import_link" || id == "share_link" ||
         id == "pro_new_view" || id == "pro_websites" || id == "help";
}

ItemMarks itemMarks(const MenuState& s, const std::string& id) {
  ItemMarks m;
  const bool in3d = s.viewMode == "3d";
  if (id == "undo") m.enabled = s.canUndo;
  if (id == "redo") m.enabled = s.canRedo;
  if (id == "export_svg_selected" || id == "export_dxf_selected" ||
      id == "export_stl_selected" || id == "export_obj_selected")
    m.enabled = s.hasSelection;
  if (id == "zoom_selection" || id == "zoom_connection" || id == "zoom_100" ||
      id == "set_curveTypes" || id == "set_bezierNodes")
    m.enabled = !in3d;
  if (id == "view_2d") m.checked = !in3d;
  if (id == "view_3d") m.checked = in3d;
  if (id == "info") m.checked = s.info;
  const std::pair<const char*, bool> flags[] = {
      {"set_grid", s.grid},           {"set_guides", s.guides},
      {"set_labels", s.labels},       {"set_centerMarks", s.centerMarks},
      {"set_curveTypes", s.curveTypes}, {"set_bezierNodes", s.bezierNodes},
      {"set_lineOfAction", s.lineOfAction}, {"set_lostMotion", s.lostMotion}};
  for (const auto& [name, on] : flags)
    if (id == name) m.checked = on;
  if (id == "theme_light") m.checked = s.theme == "light";
  if (id == "theme_blueprint") m.checked = s.theme == "blueprint";
  if (id == "theme_dark") m.checked = s.theme == "dark";
  if (id == "units_metric") m.checked = s.unitSystem == "metric";
  if (id == "units_imperial") m.checked = s.unitSystem == "imperial";
  if (isPendingFeature(id)) m.enabled = false;
  return m;
}

}  // namespace cw
