// Building the menu bar and keeping its marks.
#include "shell/menu_bar.h"

#include <QAction>
#include <QMenu>

#include "desktop/panel_style.h"

namespace cw::shell {

namespace {

// The label as Qt shows it: its own ampersands doubled, one before the keyboard letter.
QString withMnemonic(const std::string& label, std::size_t at) {
  QString text;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (i == at) text += '&';
    if (label[i] == '&') text += '&';
    std::size_t end = i + 1;
    while (end < label.size() && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) ++end;
    text += QString::fromUtf8(label.data() + i, static_cast<qsizetype>(end - i));
    i = end - 1;
  }
  return text;
}

}  // namespace

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {
  const std::vector<MenuEntry>& tree = menuTree();
  const std::vector<std::size_t> letters = mnemonicPositions(tree);
  for (std::size_t i = 0; i < tree.size(); ++i)
    build(addMenu(withMnemonic(tree[i].label, letters[i])), tree[i].items);
  // F10 opens the first menu, as in the desktops' own programs.
  auto* menuKey = new QAction(this);
  menuKey->setShortcut(QKeySequence(Qt::Key_F10));
  menuKey->setShortcutContext(Qt::WindowShortcut);
  connect(menuKey, &QAction::triggered, this, [this] {
    if (!actions().isEmpty()) setActiveAction(actions().first());
  });
  if (parent) parent->addAction(menuKey);
  // Ctrl+Shift+Z is a second redo key; a focused text field keeps these keys for its own undo.
  if (QAction* redo = action(Command::Redo))
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  apply(state_);
}

void MenuBar::build(QMenu* menu, const std::vector<MenuEntry>& entries) {
  const std::vector<std::size_t> letters = mnemonicPositions(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    if (e.kind == MenuEntry::Kind::Separator) {
      menu->addSeparator();
    } else if (e.kind == MenuEntry::Kind::Submenu) {
      build(menu->addMenu(withMnemonic(e.label, letters[i])), e.items);
    } else {
      QAction* a = menu->addAction(withMnemonic(e.label, letters[i]));
      a->setObjectName(QString::fromStdString(e.id));
      a->setCheckable(e.checkable);
      // The single keys belong to the stage; only the Ctrl keys are the menu's accelerators.
      if (e.key.rfind("Ctrl+", 0) == 0)
        a->setShortcut(QKeySequence(QString::fromStdString(e.key)));
      else if (!e.key.empty())
        a->setText(a->text() + "\t" + QString::fromStdString(e.key));
      // Held keys repeat only for undo and redo.
      a->setAutoRepeat(e.command == Command::Undo || e.command == Command::Redo);
      const Command command = e.command;
      connect(a, &QAction::triggered, this, [this, command] { chosen(command); });
      actions_[command] = a;
    }
  }
}

QAction* MenuBar::action(Command command) const {
  const auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void MenuBar::apply(const MenuState& state) {
  state_ = state;
  for (const auto& [command, a] : actions_) {
    const ItemMarks marks = itemMarks(state, command);
    a->setEnabled(marks.enabled);
    if (marks.checked) a->setChecked(*marks.checked);
  }
}

void MenuBar::setTheme(Theme theme) {
  using desktop::themeQColor;
  QPalette pal = palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
    pal.setColor(role, themeQColor(theme, &ThemeColours::background));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, themeQColor(theme, &ThemeColours::text));
  pal.setColor(QPalette::Highlight, themeQColor(theme, &ThemeColours::hover));
  pal.setColor(QPalette::HighlightedText, themeQColor(theme, &ThemeColours::hoverText));
  // Disabled rows at 40 % of the text colour over the background, as an opaque colour.
  const QColor fg = themeQColor(theme, &ThemeColours::text),
               bg = themeQColor(theme, &ThemeColours::background);
  const QColor disabled =
      QColor::fromRgbF(0.4f * fg.redF() + 0.6f * bg.redF(), 0.4f * fg.greenF() + 0.6f * bg.greenF(),
                       0.4f * fg.blueF() + 0.6f * bg.blueF());
  pal.setColor(QPalette::Disabled, QPalette::Text, disabled);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  pal.setColor(QPalette::Disabled, QPalette::Light, bg);
  setPalette(pal);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setPalette(pal);
}

void MenuBar::chosen(Command command) {
  // The platform flipped a check mark by itself; the front end's next state decides it.
  apply(state_);
  if (choice_) choice_(command);
}

}  // namespace cw::shell
