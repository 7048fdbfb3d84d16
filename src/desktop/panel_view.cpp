// Builds and refreshes the side panel's widgets from the core panel's rows.
#include "desktop/panel_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/panel_style.h"
#include "desktop/panel_widgets.h"
#include "desktop/qt_convert.h"
#include "desktop/value_field_widget.h"

namespace cw::desktop {

namespace {

// Turns the core panel's sections and rows into Qt widgets and keeps them current. refresh()
// compares the panel's generation with the one last built: if it differs, rebuild() makes a new
// widget tree through buildSection() and buildRow(), otherwise the closures the builders left with
// bind() copy the rows' state into the existing widgets. Clicks go the other way: a handler
// commits the typed value, checks the shared alive flag and then calls the panel or the row's
// model. That flag is cleared at each rebuild, since old widgets live on until the event loop
// deletes them.
constexpr int kLabelWidth = 128;

QHBoxLayout* rowLayout(QWidget* widget) {
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  return layout;
}

void keepSpaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// Set while the label is being built: Qt matches property selectors when it polishes a widget, so
// a later change of role would not restyle it by itself.
void setRole(QLabel* label, const std::string& role) { label->setProperty("role", qs(role)); }

// Its widgets left to right, wrapping onto a new line where the room runs out: a radio group
// longer than the room beside its label ("Tooth form:" and its four choices) stays inside the
// panel instead of widening the whole column under the scroll area's edge.
class WrapLayout : public QLayout {
 public:
  // The margins have to stay zero: arrange() places items in the full rectangle and does not look
  // at them.
  WrapLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
  }
  // A layout owns its items but not the widgets in them, which belong to their parent; takeAt()
  // returns null once the list is empty and ends the loop.
  ~WrapLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
  }
  QLayoutItem* takeAt(int index) override {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  // One line when there is room for it.
  QSize sizeHint() const override {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
      const QSize hint = item->sizeHint();
      width += (width > 0 ? spacing() : 0) + hint.width();
      height = std::max(height, hint.height());
    }
    return {width, height};
  }
  // The widest and the tallest single item, not their sum: buttons of 60x20 and 70x24 give 70x24.
  // This lets the column get narrower than the one-line hint, and the group wraps.
  QSize minimumSize() const override {
    QSize least;
    for (QLayoutItem* item : items_) least = least.expandedTo(item->sizeHint());
    return least;
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, true);
  }

 private:
  // Measures and places with the same steps, so the height promised by heightForWidth() fits what
  // setGeometry() does. Four items of 60x20 with spacing 1 in a width of 200: they start at 0, 61
  // and 122, the fourth would end at 243 and wraps to y 21, and the height is 41.
  int arrange(const QRect& rect, bool place) const {
    int x = rect.x();
    int y = rect.y();
    int line = 0;
    for (QLayoutItem* item : items_) {
      const QSize hint = item->sizeHint();
      // An item at the start of a line stays there even if it is wider than the room; wrapping it
      // would only leave an empty line above.
      if (x > rect.x() && x + hint.width() > rect.x() + rect.width()) {
        x = rect.x();
        y += line + spacing();
        line = 0;
      }
      if (place) item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width() + spacing();
      line = std::max(line, hint.height());
    }
    return y + line - rect.y();
  }

  std::vector<QLayoutItem*> items_;
};

}  // namespace

PanelView::PanelView(Panel& panel, std::function<double()> nowMs, QWidget* parent)
    : QWidget(parent), panel_(panel), nowMs_(std::move(nowMs)) {
  setObjectName("panelContent");
  // A plain QWidget subclass paints the background from its style sheet only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(10, 6, 10, 16);
  // Gets past the same-theme check because the style sheet is still empty. No widgets are built
  // here, as generation_ is still -1; the first refresh() does that.
  setTheme(theme_);
}

// Handlers hold their own share of the flag, so one that is still running when the view goes can
// see this and stop before it uses the view.
PanelView::~PanelView() {
  if (alive_) *alive_ = false;
}

void PanelView::setTheme(Theme theme) {
  if (theme == theme_ && !styleSheet().isEmpty()) return;
  theme_ = theme;
  setStyleSheet(panelStyleSheet(theme));
  applyPalette(this);
  // The type icons and the drawn widgets take their colours when built.
  if (generation_ >= 0) rebuild();
}

// For widgets that take their colours from a palette. BrightText carries the warning colour; roles
// not set here keep the widget's own values.
void PanelView::applyPalette(QWidget* widget) const {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, themeQColor(theme_, &ThemeColours::text));
  pal.setColor(QPalette::Text, themeQColor(theme_, &ThemeColours::text));
  pal.setColor(QPalette::Highlight, themeQColor(theme_, &ThemeColours::listSelected));
  pal.setColor(QPalette::HighlightedText, themeQColor(theme_, &ThemeColours::listSelectedText));
  pal.setColor(QPalette::BrightText, themeQColor(theme_, &ThemeColours::warning));
  pal.setColor(QPalette::Button, themeQColor(theme_, &ThemeColours::control));
  pal.setColor(QPalette::ButtonText, themeQColor(theme_, &ThemeColours::controlText));
  widget->setPalette(pal);
}

void PanelView::refresh() {
  if (panel_.generation() != generation_) {
    rebuild();
    return;
  }
  for (const auto& [section, widget] : sections_)
    widget->setVisible(!section->hidden && (!section->heading.empty() || !section->rows.empty()));
  // Runs before the refreshers, which may hide more: an empty note is hidden by its own refresher,
  // and this loop would show it again if it came later.
  for (const auto& [row, widget] : rows_) widget->setVisible(!row->hidden);
  for (const auto& refresh : refreshers_) refresh();
}

void PanelView::rebuild() {
  // Taken over first: the refresh() at the end would otherwise find a difference again and rebuild
  // without end.
  generation_ = panel_.generation();
  ++builds_;
  if (alive_) *alive_ = false;
  alive_ = std::make_shared<bool>(true);
  for (ValueFieldWidget* f : fields_) f->detach();
  refreshers_.clear();
  rows_.clear();
  sections_.clear();
  fields_.clear();
  // Read while the old area is still known; the new object list starts from this position.
  if (objectListArea_) listTop_ = objectListArea_->top();
  objectList_ = nullptr;
  objectListArea_ = nullptr;
  QWidget* old = body_;
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  for (PanelSection& section : panel_.sections()) column->addWidget(buildSection(section));
  column->addStretch(1);
  layout_->addWidget(body_);
  // Shown at once, not when the event loop gets to it: laid out without the new widgets the
  // panel would be short for a moment, and its scroll position would be lost to that.
  if (isVisible()) body_->show();
  // The old widgets may be running the callback that caused this: they go once it is over.
  // Their focus goes with them, not on to the next input (the new widgets are showing).
  if (QWidget* focus = QApplication::focusWidget(); old && focus && old->isAncestorOf(focus))
    focus->clearFocus();
  if (old) {
    old->hide();
    layout_->removeWidget(old);
    old->deleteLater();
  }
  // The builders leave most texts and states unset. With the generation now equal, this call runs
  // the new refreshers and fills them in.
  refresh();
}

QWidget* PanelView::buildSection(PanelSection& section) {
  auto* widget = new QWidget(body_);
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  if (!section.heading.empty()) {
    auto* heading = new QLabel(qs(section.heading), widget);
    setRole(heading, "heading");
    column->addWidget(heading);
  }
  for (const auto& row : section.rows) {
    QWidget* w = buildRow(*row);
    w->setParent(widget);
    column->addWidget(w);
    rows_.emplace_back(row.get(), w);
  }
  sections_.emplace_back(&section, widget);
  return widget;
}

// The closures hold references to rows. refresh() checks the generation before running them, and
// rebuild() drops them before it builds new ones.
void PanelView::bind(std::function<void()> refresh) { refreshers_.push_back(std::move(refresh)); }

QWidget* PanelView::buildRow(PanelRow& row) {
  switch (row.kind) {
    case RowKind::Title: {
      auto* title = new TitleWidget(row.images, row.text);
      applyPalette(title);
      return title;
    }
    case RowKind::Heading:
    case RowKind::Note: {
      auto* label = new QLabel;
      label->setWordWrap(true);
      const bool heading = row.kind == RowKind::Heading;
      const bool warning = row.textClass == "warn";
      // "small" turns a heading into a subheading; a note without a class gets "note", and another
      // class is passed on as the role. The role is fixed at build, while the text is read again
      // at each refresh.
      setRole(label, heading ? (row.textClass == "small" ? "subheading" : "heading")
                             : (warning                 ? "warn"
                                : row.textClass.empty() ? "note"
                                                        : row.textClass));
      bind([label, &row, warning] {
        label->setText(warning ? QStringLiteral("\u26A0 ") + qs(row.label) : qs(row.label));
        // An empty note takes no space.
        if (row.kind == RowKind::Note) label->setVisible(!row.hidden && !row.label.empty());
      });
      return label;
    }
    case RowKind::ObjectList: {
      // A copy, so the flag outlives both the view and the rebuild that replaces it. The handler
      // reads it after commitTypedValue(), because storing a value can lead to a rebuild, and the
      // row or line clicked may then be gone.
      std::shared_ptr<bool> alive = alive_;
      auto* list = new ObjectListWidget([this, alive](int id) {
        commitTypedValue();
        if (*alive) panel_.clickLine(id);
      });
      applyPalette(list);
      auto* area = new ObjectListArea(list);
      objectList_ = list;
      objectListArea_ = area;
      auto first = std::make_shared<bool>(true);
      bind([this, area, &row, first] {
        // Unchanged lines leave the list and its scroll position alone. The first run goes on
        // regardless, to restore the position saved from the previous list; later runs start from
        // where the list stands now.
        if (!*first && area->list().lines() == row.lines) return;
        area->list().setLines(row.lines);
        area->follow(*first ? listTop_ : area->top(), listSelection_);
        listSelection_ = area->selectedId();
        *first = false;
      });
      return area;
    }
    case RowKind::TypeBar:
      return buildTypeBar(row);
    case RowKind::Controls:
      return buildControls(row);
  }
  return new QWidget;
}

// Serves both the lead and the trailing buttons; `list` says which. The closures keep the row, the
// member and the index rather than a button's address, which would go stale if the vector moved
// its elements.
void PanelView::addButtons(PanelRow& row, std::vector<PanelButton> PanelRow::*list, QWidget* parent,
                           QLayout* layout) {
  std::shared_ptr<bool> alive = alive_;
  for (size_t i = 0; i < (row.*list).size(); ++i) {
    auto* b = new QPushButton(parent);
    // A click leaves the focus in the field being typed into, so the handler has to commit the
    // typed value itself.
    b->setFocusPolicy(Qt::NoFocus);
    keepSpaceWhenHidden(b);
    connect(b, &QPushButton::clicked, b, [alive, &row, list, i] {
      commitTypedValue();
      if (*alive && i < (row.*list).size()) pressButton((row.*list)[i]);
    });
    layout->addWidget(b);
    bind([b, &row, list, i] {
      const PanelButton& button = (row.*list)[i];
      b->setText(qs(button.text));
      b->setToolTip(qs(button.title));
      b->setEnabled(button.enabled);
      // Checkable comes first, since setChecked() does nothing on a button that is not checkable.
      // An unselected button stays uncheckable, so a click cannot make it look selected by itself.
      b->setCheckable(button.selected);
      b->setChecked(button.selected);
      b->setVisible(button.visible);
    });
  }
}

QWidget* PanelView::buildControls(PanelRow& row) {
  auto* widget = new QWidget;
  QHBoxLayout* layout = rowLayout(widget);
  if (!row.label.empty()) {
    auto* label = new QLabel(qs(row.label), widget);
    // The labels line up in one column; one longer than the column ("Secondary wheel (SN):")
    // wraps onto a second line rather than pushing its field out of line or being cut.
    label->setFixedWidth(kLabelWidth);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* text = new QLabel(widget);
  layout->addWidget(text);
  addButtons(row, &PanelRow::lead, widget, layout);
  for (const auto& field : row.fields) {
    // A field whose label repeats the row's would show the same words twice.
    const bool ownLabel = !field->options().label.empty() && field->options().label != row.label;
    auto* f = new ValueFieldWidget(*field, nowMs_, ownLabel, widget);
    fields_.push_back(f);
    for (int direction : {-1, 1})
      if (Stepper* stepper = f->stepper(direction)) applyPalette(stepper);
    layout->addWidget(f, 1);
    bind([f] { f->refresh(); });
  }
  if (row.radio) {
    std::shared_ptr<bool> alive = alive_;
    const std::vector<RadioButtonState> states = radioButtons(*row.radio);
    auto* group = new QWidget(widget);
    auto* groupLayout = new WrapLayout(group, 1);
    for (size_t i = 0; i < states.size(); ++i) {
      auto* b = new QPushButton(qs(states[i].label), group);
      b->setProperty("radio", true);
      b->setCheckable(true);
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QPushButton::clicked, b, [alive, &row, i] {
        commitTypedValue();
        if (*alive && row.radio) chooseRadio(*row.radio, i);
      });
      groupLayout->addWidget(b);
      // The state is computed anew at each refresh, but labels and the number of buttons stay as
      // built; a button beyond the current states is left as it is.
      bind([b, &row, i] {
        const std::vector<RadioButtonState> now = radioButtons(*row.radio);
        if (i >= now.size()) return;
        b->setChecked(now[i].selected);
        b->setEnabled(!now[i].disabled);
        b->setToolTip(qs(now[i].title));
      });
    }
    layout->addWidget(group);
  }
  if (row.select) {
    std::shared_ptr<bool> alive = alive_;
    auto* combo = new QComboBox(widget);
    combo->setFocusPolicy(Qt::NoFocus);
    // Items drawn as the list's own, in its palette: the platform's menu-like items would take
    // the closed drop-down's colours instead.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->view()->setPalette(dropDownPalette(theme_, combo->view()->palette()));
    for (const SelectOption& option : row.select->options) combo->addItem(qs(option.text));
    // activated comes from the user's choice and not from setCurrentIndex(), so a refresh cannot
    // be taken for a choice.
    connect(combo, &QComboBox::activated, combo, [alive, &row](int index) {
      commitTypedValue();
      if (*alive && row.select && index >= 0) chooseSelect(*row.select, static_cast<size_t>(index));
    });
    layout->addWidget(combo, 1);
    bind([combo, &row] {
      const QSignalBlocker blocker(combo);
      combo->setCurrentIndex(selectedIndex(*row.select));
    });
  }
  if (row.check) {
    std::shared_ptr<bool> alive = alive_;
    auto* box = new QCheckBox(widget);
    box->setFocusPolicy(Qt::NoFocus);
    connect(box, &QCheckBox::clicked, box, [alive, &row](bool on) {
      commitTypedValue();
      if (*alive && row.check && row.check->set) row.check->set(on);
    });
    layout->addWidget(box);
    bind([box, &row] {
      const QSignalBlocker blocker(box);
      // Without a getter the box shows unchecked.
      box->setChecked(row.check->get && row.check->get());
    });
  }
  if (row.textRow) {
    auto* input = new TextRowInput(*row.textRow, alive_, widget);
    layout->addWidget(input, 1);
    bind([input] { input->refresh(); });
  }
  addButtons(row, &PanelRow::buttons, widget, layout);
  // Fields, drop-downs and text inputs were added with a stretch and fill the row. Without one of
  // them this takes the spare width, so the widgets stay together on the left.
  if (row.fields.empty() && !row.select && !row.textRow) layout->addStretch(1);
  bind([text, &row] {
    text->setText(qs(row.text));
    text->setVisible(!row.text.empty());
  });
  return widget;
}

QWidget* PanelView::buildTypeBar(PanelRow& row) {
  // The label stands above the six icons: beside them the row would be wider than the panel.
  auto* widget = new QWidget;
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  if (!row.label.empty()) column->addWidget(new QLabel(qs(row.label), widget));
  auto* icons = new QWidget(widget);
  column->addWidget(icons);
  QHBoxLayout* layout = rowLayout(icons);
  layout->setSpacing(2);
  std::shared_ptr<bool> alive = alive_;
  const QColor colour = themeQColor(theme_, &ThemeColours::controlText);
  QColor faded = colour;
  faded.setAlphaF(0.35f);
  const QColor selected = themeQColor(theme_, &ThemeColours::radioSelectedText);
  for (size_t i = 0; i < std::size(kObjectTypes); ++i) {
    const ObjectType type = kObjectTypes[i];
    auto* b = new QToolButton(icons);
    b->setObjectName(QString("type-%1").arg(static_cast<int>(type)));
    b->setIcon(typeIcon(type, colour, faded, selected));
    // With the sheet's 3 px padding on both sides an icon takes 46 px: six and their five 2 px
    // gaps make 286 of the 348 px between the panel's margins. A 128 px label beside them would
    // not fit.
    b->setIconSize(QSize(40, 32));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, b, [this, alive, type, b] {
      commitTypedValue();
      if (!*alive) return;
      // This call can rebuild the panel too, so the flag is checked once more before a tooltip is
      // placed at this button, which may be an old, hidden one by then.
      const EditResult result = panel_.clickType(type);
      // The refusal stays readable where the user clicked.
      if (!result.ok && *alive)
        QToolTip::showText(b->mapToGlobal(QPoint(0, b->height())), qs(result.reason), b);
    });
    layout->addWidget(b);
    bind([b, &row, i] {
      // Buttons and row.types are matched by position, so both have to follow the order of
      // kObjectTypes.
      if (i >= row.types.size()) return;
      const TypeButton& t = row.types[i];
      b->setChecked(t.selected);
      b->setEnabled(t.enabled);
      b->setToolTip(qs(t.title));
      b->setAccessibleName(qs(t.name));
    });
  }
  layout->addStretch(1);

  return widget;
}

// Looks in the current body alone, so old widgets awaiting deletion are not found. The match is
// the text shown, and the first one wins; null before the first build.
QPushButton* PanelView::button(const QString& text) const {
  if (!body_) return nullptr;
  for (QPushButton* b : body_->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

QToolButton* PanelView::typeButton(ObjectType type) const {
  if (!body_) return nullptr;
  return body_->findChild<QToolButton*>(QString("type-%1").arg(static_cast<int>(type)));
}

// Compares addresses: the row has to be the panel's own object, not a copy.
QWidget* PanelView::rowWidget(const PanelRow& row) const {
  for (const auto& [r, widget] : rows_)
    if (r == &row) return widget;
  return nullptr;
}

// Null when the row has no such field or no current widget shows it.
ValueFieldWidget* PanelView::field(const PanelRow& row, size_t index) const {
  const ValueField* wanted = row.field(index);
  for (ValueFieldWidget* f : fields_)
    if (wanted && f->shows(*wanted)) return f;
  return nullptr;
}

}  // namespace cw::desktop
