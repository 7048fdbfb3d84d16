// The application's menu: one tree of commands, and the rules that enable and check each
// item from the menu state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app/store.h"
#include "core/platform/platform.h"
#include "core/workflow/commands.h"

namespace cw {

struct MenuEntry {
  enum class Kind { Item, Submenu, Separator };
  Kind kind = Kind::Item;
  Command command = Command::New;  // an item's
  std::string id;                  // an item's: its command's id
  std::string label;
  std::string key;  // the shortcut text shown, e.g. "Ctrl+Shift+S"
  bool checkable = false;
  std::vector<MenuEntry> items;  // a submenu's entries
};

// File, Edit, View, Web Views and Help as submenus of the menu bar.
const std::vector<MenuEntry>& menuTree();

// The view switches the View menu flips, in menu order: each one's command and the view setting
// it flips. A new switch in the menu is its command and one line here; the menu's items, their
// check marks and what the command does follow from it.
struct ViewToggle {
  Command command;
  bool ViewSettings::*setting;
};
inline constexpr ViewToggle kViewToggles[] = {
    {Command::ToggleGrid, &ViewSettings::grid},
    {Command::ToggleGuides, &ViewSettings::guides},
    {Command::ToggleLabels, &ViewSettings::labels},
    {Command::ToggleCenterMarks, &ViewSettings::centerMarks},
    {Command::ToggleCurveTypes, &ViewSettings::curveTypes},
    {Command::ToggleBezierNodes, &ViewSettings::bezierNodes},
    {Command::ToggleLineOfAction, &ViewSettings::lineOfAction},
    {Command::ToggleLostMotion, &ViewSettings::lostMotion},
};

// The view setting a command flips; null for any other command.
bool ViewSettings::*toggledSetting(Command command);

// Where in each entry's label the letter sits that chooses it from the keyboard (Alt and the
// letter on the menu bar, the letter alone in an open menu), so that no two entries of one
// menu share a letter: the label's first letter when no earlier entry took it, else the first
// free letter that starts a later word, else any free letter; npos for a separator or when
// every letter of the label is taken. Byte positions of ASCII letters and digits ("3D" is
// chosen by its 3).
std::vector<std::size_t> mnemonicPositions(const std::vector<MenuEntry>& entries);

struct ItemMarks {
  bool enabled = true;
  std::optional<bool> checked;  // only for check items
};

// The enabled and checked marks of a command's item under the state; items whose feature is
// not in this program yet are disabled.
ItemMarks itemMarks(const MenuState& state, Command command);

// The menu state of the store's document and view, with the info box shown or not.
MenuState menuStateOf(const Store& store, bool info);

// Items present but waiting for their feature.
bool isPendingFeature(Command command);

}  // namespace cw
