// The application's menu: one tree of commands, and the rules that enable and check each
// item from the menu state.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Items present but waiting for their feature.
bool isPendingFeature(Command command);

}  // namespace cw
