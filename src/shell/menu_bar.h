// The native menu bar built from the core's menu tree: one QAction per command, marks set from
// the last menu state, each choice reported as its command.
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
  // Every item chosen, Quit included.
  void onChoice(std::function<void(Command)> choice) { choice_ = std::move(choice); }
  QAction* action(Command command) const;
  const MenuState& state() const { return state_; }

 private:
  void build(QMenu* menu, const std::vector<MenuEntry>& entries);
  void chosen(Command command);

  std::map<Command, QAction*> actions_;
  MenuState state_;
  std::function<void(Command)> choice_;
};

}  // namespace cw::shell
