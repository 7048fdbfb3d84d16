// The native menu bar built from the core's menu tree: one QAction per item id, marks set from
// the last menu state, each choice reported by id.
#pragma once

#include <QMenuBar>
#include <functional>
#include <map>
#include <string>

#include "core/model/enums.h"
#include "core/workflow/menu.h"

class QAction;

namespace cw::shell {

class MenuBar : public QMenuBar {
 public:
  explicit MenuBar(QWidget* parent = nullptr);

  void apply(const MenuState& state);
  // The bar's and its menus' colours from the theme's variables.
  void setTheme(Theme theme);
  // Every item chosen, "quit" included, by id.
  void onChoice(std::function<void(const std::string&)> choice) { choice_ = std::move(choice); }
  QAction* action(const std::string& id) const;
  const MenuState& state() const { return state_; }

 private:
  void build(QMenu* menu, const std::vector<MenuEntry>& entries);
  void chosen(const std::string& id);

  std::map<std::string, QAction*> actions_;
  MenuState state_;
  std::function<void(const std::string&)> choice_;
};

}  // namespace cw::shell
