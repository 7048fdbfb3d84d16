// The menu tree and its marks.
#include "core/workflow/menu.h"

namespace cw {

namespace {

MenuEntry item(Command command) {
  const CommandInfo info = commandInfo(command);
  MenuEntry e;
  e.command = command;
  e.id = std::string(info.id);
  e.label = std::string(info.label);
  e.key = std::string(info.key);
  e.checkable = info.checkable;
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
  using C = Command;
  return {
      submenu("File",
              {item(C::New), item(C::Open), separator(), item(C::Close), separator(), item(C::Save),
               item(C::SaveAs), separator(), submenu("Import", {item(C::ImportShareLink)}),
               submenu("Export", {item(C::ExportSvgAll), item(C::ExportSvgSelected),
                                  item(C::ExportDxfAll), item(C::ExportDxfSelected),
                                  item(C::ExportStlSelected), item(C::ExportObjSelected)}),
               separator(), item(C::CopyShareLink), separator(), item(C::Quit)}),
      submenu("Edit", {item(C::Undo), item(C::Redo)}),
      submenu("View", {item(C::View2d),
                       item(C::View3d),
                       separator(),
                       item(C::ZoomAll),
                       item(C::ZoomSelection),
                       item(C::ZoomConnection),
                       item(C::Zoom100),
                       separator(),
                       item(C::ToggleInfo),
                       separator(),
                       item(C::ToggleGrid),
                       item(C::ToggleGuides),
                       item(C::ToggleLabels),
                       item(C::ToggleCenterMarks),
                       item(C::ToggleCurveTypes),
                       item(C::ToggleBezierNodes),
                       item(C::ToggleLineOfAction),
                       item(C::ToggleLostMotion),
                       separator(),
                       submenu("Unit System", {item(C::UnitsMetric), item(C::UnitsImperial)}),
                       submenu("Color Theme", {item(C::ThemeLight), item(C::ThemeBlueprint),
                                               item(C::ThemeDark)})}),
      submenu("Web Views", {item(C::NewWebView), separator(), item(C::Websites)}),
      submenu("Help",
              {item(C::Manual), separator(), item(C::About)}),
  };
}

}  // namespace

const std::vector<MenuEntry>& menuTree() {
  static const std::vector<MenuEntry> tree = buildTree();
  return tree;
}

bool isPendingFeature(Command c) {
  return c == Command::View3d || c == Command::ImportShareLink || c == Command::CopyShareLink ||
         c == Command::NewWebView || c == Command::Websites || c == Command::Manual;
}

ItemMarks itemMarks(const MenuState& s, Command c) {
  ItemMarks m;
  const bool in3d = s.viewMode == ViewMode::Solid;
  switch (c) {
    case Command::Undo:
      m.enabled = s.canUndo;
      break;
    case Command::Redo:
      m.enabled = s.canRedo;
      break;
    case Command::ExportSvgSelected:
    case Command::ExportDxfSelected:
    case Command::ExportStlSelected:
    case Command::ExportObjSelected:
      m.enabled = s.hasSelection;
      break;
    case Command::ZoomSelection:
    case Command::ZoomConnection:
    case Command::Zoom100:
      m.enabled = !in3d;
      break;
    case Command::View2d:
      m.checked = !in3d;
      break;
    case Command::View3d:
      m.checked = in3d;
      break;
    case Command::ToggleInfo:
      m.checked = s.info;
      break;
    case Command::ToggleGrid:
      m.checked = s.grid;
      break;
    case Command::ToggleGuides:
      m.checked = s.guides;
      break;
    case Command::ToggleLabels:
      m.checked = s.labels;
      break;
    case Command::ToggleCenterMarks:
      m.checked = s.centerMarks;
      break;
    case Command::ToggleCurveTypes:
      m.enabled = !in3d;
      m.checked = s.curveTypes;
      break;
    case Command::ToggleBezierNodes:
      m.enabled = !in3d;
      m.checked = s.bezierNodes;
      break;
    case Command::ToggleLineOfAction:
      m.checked = s.lineOfAction;
      break;
    case Command::ToggleLostMotion:
      m.checked = s.lostMotion;
      break;
    case Command::UnitsMetric:
      m.checked = s.unitSystem == UnitSystem::Metric;
      break;
    case Command::UnitsImperial:
      m.checked = s.unitSystem == UnitSystem::Imperial;
      break;
    case Command::ThemeLight:
      m.checked = s.theme == Theme::Light;
      break;
    case Command::ThemeBlueprint:
      m.checked = s.theme == Theme::Blueprint;
      break;
    case Command::ThemeDark:
      m.checked = s.theme == Theme::Dark;
      break;
    default:
      break;
  }
  if (isPendingFeature(c)) m.enabled = false;
  return m;
}

std::vector<std::size_t> mnemonicPositions(const std::vector<MenuEntry>& entries) {
  auto isLetter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  std::string taken;
  std::vector<std::size_t> out;
  for (const MenuEntry& e : entries) {
    const std::string& label = e.label;
    std::size_t chosen = std::string::npos;
    if (e.kind != MenuEntry::Kind::Separator) {
      auto free = [&](std::size_t i) {
        return isLetter(label[i]) && taken.find(lower(label[i])) == std::string::npos;
      };
      // Word starts first (the label's own first letter is one), then any letter.
      for (std::size_t i = 0; i < label.size() && chosen == std::string::npos; ++i)
        if ((i == 0 || label[i - 1] == ' ') && free(i)) chosen = i;
      for (std::size_t i = 0; i < label.size() && chosen == std::string::npos; ++i)
        if (free(i)) chosen = i;
      if (chosen != std::string::npos) taken += lower(label[chosen]);
    }
    out.push_back(chosen);
  }
  return out;
}

}  // namespace cw
