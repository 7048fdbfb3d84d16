// The application's menu: one tree of ids, labels and keys, the state that sets its marks,
// and the rules that enable and check each item from that state.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cw {

inline constexpr const char* kWebsiteLabel = "cogwright.example";
inline constexpr const char* kWebsiteAddress = "https://cogwright.example/";

struct MenuEntry {
  enum class Kind { Item, Submenu, Separator };
  Kind kind = Kind::Item;
  std::string id;
  std::string label;
  std::string key;     // the shortcut text shown, e.g. "Ctrl+Shift+S"
  bool checkable = false;
  std::vector<MenuEntry> items;  // a submenu's entries
};

// File, Edit, View, Web Views and Help as submenus of the menu bar.
const std::vector<MenuEntry>& menuTree();

// The marks the menu shows, in the order they are sent.
struct MenuState {
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  std::string viewMode = "2d";
  bool grid = true, guides = true, labels = true, centerMarks = true, curveTypes = false,
       bezierNodes = false, lineOfAction = false, lostMotion = true;
  std::string theme = "blueprint";
  std::string unitSystem = "metric";
  bool info = false;
  bool operator==(const MenuState&) const = default;
};

// The fifteen fields as compact JSON text in their order.
std::string menuStateJson(const MenuState& state);
// Fields missing or of the wrong type keep the defaults; unknown ones are ignored. None when
// the text is not a JSON object.
std::optional<MenuState> readMenuState(const std::string& json);

struct ItemMarks {
  bool enabled = true;
  std::optional<bool> checked;  // only for check items
};

// The enabled and checked marks of an item under the state; items whose feature is not in
// this program yet are disabled.
ItemMarks itemMarks(const MenuState& state, const std::string& id);

// Items present but waiting for their feature.
bool isPendingFeature(const std::string& id);

}  // namespace cw
