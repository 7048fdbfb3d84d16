// Building the menu bar and keeping its marks.
#include "shell/menu_bar.h"

#include <QAction>
#include <QMenu>

namespace cw::shell {

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {
  for (const MenuEntry& top : menuTree()) build(addMenu(QString::fromStdString(top.label)), top.items);
  // Ctrl+Shift+Z is a second redo key; a focused text field keeps these keys for its own undo.
  if (QAction* redo = action("redo"))
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  apply(state_);
}

void MenuBar::build(QMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::Separator) {
      menu->addSeparator();
    } else if (e.kind == MenuEntry::Kind::Submenu) {
      build(menu->addMenu(QString::fromStdString(e.label)), e.items);
    } else {
      QAction* a = menu->addAction(QString::fromStdString(e.label));
      a->setObjectName(QString::fromStdString(e.id));
      a->setCheckable(e.checkable);
      // The single keys belong to the stage; only the Ctrl keys are the menu's accelerators.
      if (e.key.rfind("Ctrl+", 0) == 0) a->setShortcut(QKeySequence(QString::fromStdString(e.key)));
      else if (!e.key.empty()) a->setText(a->text() + "\t" + QString::fromStdString(e.key));
      // Held keys repeat only for undo and redo.
      a->setAutoRepeat(e.id == "undo" || e.id == "redo");
      const std::string id = e.id;
      connect(a, &QAction::triggered, this, [this, id] { chosen(id); });
      actions_[id] = a;
    }
  }
}

QAction* MenuBar::action(const std::string& id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MenuBar::apply(const MenuState& state) {
  state_ = state;
  for (const auto& [id, a] : actions_) {
    const ItemMarks marks = itemMarks(state, id);
    a->setEnabled(marks.enabled);
    if (marks.checked) a->setChecked(*marks.checked);
  }
}

void MenuBar::chosen(const std::string& id) {
  // The platform flipped a check mark by itself; the front end's next state decides it.
  apply(state_);
  if (choice_) choice_(id);
}

}  // namespace cw::shell
