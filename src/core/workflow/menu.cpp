// The menu tree and its marks.
#include "core/workflow/menu.h"

#include "core/model/json.h"

namespace cw {

namespace {

// Kind stays at its default, Item. The texts are copied into the entry, so it does not depend on
// the info value that ends with this function.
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

// command keeps its default, Command::New, here and in submenu(). Code that walks the tree must
// look at kind before it uses command.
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
  std::vector<MenuEntry> view;
  // The switches come from kViewToggles in table order, so a new line there adds its menu item
  // without a change here.
  for (const ViewToggle& t : kViewToggles) view.push_back(item(t.command));
  view.push_back(separator());
  view.push_back(submenu("Unit System", {item(C::UnitsMetric), item(C::UnitsImperial)}));
  view.push_back(
      submenu("Color Theme", {item(C::ThemeLight), item(C::ThemeBlueprint), item(C::ThemeDark)}));
  std::vector<MenuEntry> tree = {
      submenu("File",
              {item(C::New), item(C::Open), separator(), item(C::Close), separator(), item(C::Save),
               item(C::SaveAs), separator(), submenu("Import", {item(C::ImportShareLink)}),
               submenu("Export", {item(C::ExportSvgAll), item(C::ExportSvgSelected),
                                  item(C::ExportDxfAll), item(C::ExportDxfSelected),
                                  item(C::ExportStlSelected), item(C::ExportObjSelected)}),
               separator(), item(C::CopyShareLink), separator(), item(C::Quit)}),
      submenu("Edit", {item(C::Undo), item(C::Redo)}),
      submenu("View", {item(C::View2d), item(C::View3d), separator(), item(C::ZoomAll),
                       item(C::ZoomSelection), item(C::ZoomConnection), item(C::Zoom100),
                       separator(), item(C::ToggleInfo), separator()}),
      submenu("Web Views", {item(C::NewWebView), separator(), item(C::Websites)}),
      submenu("Help", {item(C::Manual), separator(), item(C::About)}),
  };
  // Index 2 is the View menu in the list above. Putting another menu before it means changing this
  // index, or the switches land in the wrong menu.
  std::vector<MenuEntry>& viewItems = tree[2].items;
  // The View list above ends with a separator, so the appended switches start a group of their
  // own.
  viewItems.insert(viewItems.end(), view.begin(), view.end());
  return tree;
}

}  // namespace

const std::vector<MenuEntry>& menuTree() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference and to entries inside it.
  static const std::vector<MenuEntry> tree = buildTree();
  return tree;
}

// Reads the document straight away, so the store must have one; refreshMenuState checks that
// before it asks.
MenuState menuStateOf(const Store& store, bool info) {
  MenuState s;
  const Document& d = store.doc();
  s.canUndo = store.history().canUndo();
  s.canRedo = store.history().canRedo();
  // A 3D selection can be present and still hold a JSON null, which counts as nothing selected.
  s.hasSelection = d.selectedId.has_value() || (d.selected3d && !jsonOf(*d.selected3d).is_null());
  s.viewMode = store.viewMode();
  s.view = d.settings.view;
  s.unitSystem = d.settings.unitSystem;
  s.info = info;
  return s;
}

// itemMarks disables these commands, and FrontEnd::run only logs them. A command that gets its
// feature has to leave this list and gain a real case there.
bool isPendingFeature(Command c) {
  return c == Command::ImportShareLink || c == Command::CopyShareLink || c == Command::NewWebView ||
         c == Command::Websites || c == Command::Manual;
}

bool ViewSettings::*toggledSetting(Command command) {
  for (const ViewToggle& t : kViewToggles)
    if (t.command == command) return t.setting;
  return nullptr;
}

// Starts from enabled and without a check mark, and each case changes only what differs. An item
// may get its check from the table and its enabled mark from the switch: in 3D, ToggleCurveTypes
// is disabled but still shows its setting.
ItemMarks itemMarks(const MenuState& s, Command c) {
  ItemMarks m;
  if (bool ViewSettings::*setting = toggledSetting(c)) m.checked = s.view.*setting;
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
      // These three zooms work only in the flat view. ZoomAll has no case, so it stays enabled in
      // both views.
      m.enabled = !in3d;
      break;
    case Command::View2d:
      m.checked = !in3d;
      break;
    case Command::View3d:
      m.checked = in3d;
      break;
    case Command::ProjectionAxonometric:
      m.checked = s.view.projection == Projection::Axonometric;
      break;
    case Command::ProjectionPerspective:
      m.checked = s.view.projection == Projection::Perspective;
      break;
    case Command::ToggleInfo:
      m.checked = s.info;
      break;
    case Command::ToggleCurveTypes:
    case Command::ToggleBezierNodes:
      m.enabled = !in3d;
      break;
    case Command::UnitsMetric:
      m.checked = s.unitSystem == UnitSystem::Metric;
      break;
    case Command::UnitsImperial:
      m.checked = s.unitSystem == UnitSystem::Imperial;
      break;
    case Command::ThemeLight:
      m.checked = s.view.theme == Theme::Light;
      break;
    case Command::ThemeBlueprint:
      m.checked = s.view.theme == Theme::Blueprint;
      break;
    case Command::ThemeDark:
      m.checked = s.view.theme == Theme::Dark;
      break;
    default:
      break;
  }
  // Comes after the switch so that it overrides whatever a case has set.
  if (isPendingFeature(c)) m.enabled = false;
  return m;
}

// One pass in menu order, where earlier entries have first pick. For the labels "Save", "Save As"
// and "Save" the result is 0, 5, 2: the first takes s, the second finds s taken and uses the A of
// its second word, and the third finds s and a taken and falls to v.
std::vector<std::size_t> mnemonicPositions(const std::vector<MenuEntry>& entries) {
  auto isLetter = [](char c) {
    // Plain ASCII ranges do not depend on the locale, and they turn away the bytes of multi-byte
    // UTF-8 characters, so a position never falls inside one.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  // Holds the letters in use in lower case, so "S" and "s" count as the same key.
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
      // Does nothing when the first loop found a letter, because chosen is then already set.
      for (std::size_t i = 0; i < label.size() && chosen == std::string::npos; ++i)
        if (free(i)) chosen = i;
      if (chosen != std::string::npos) taken += lower(label[chosen]);
    }
    // Separators and labels without a free letter add npos, so that the result lines up with
    // entries index by index.
    out.push_back(chosen);
  }
  return out;
}

}  // namespace cw
