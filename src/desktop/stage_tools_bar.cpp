// The stage tools' buttons: texts, tooltips, marks and the undo and redo arrows.
#include "desktop/stage_tools_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "desktop/panel_style.h"

namespace cw::desktop {

namespace {

constexpr int kIconSize = 16;
constexpr int kGap = 6;  // between buttons that are not one choice

// A hooked arrow in a 16 px square: the shaft curls down on the right, the head points left.
QPainterPath undoArrow() {
  QPainterPath arrow;
  arrow.moveTo(4.5, 6.5);
  arrow.lineTo(9.5, 6.5);
  arrow.cubicTo(15.0, 6.5, 15.0, 13.5, 9.5, 13.5);
  arrow.lineTo(7.0, 13.5);
  arrow.moveTo(7.5, 3.0);
  arrow.lineTo(3.5, 6.5);
  arrow.lineTo(7.5, 10.0);
  return arrow;
}

QPixmap arrowPixmap(StageToolIcon icon, const QColor& colour) {
  const qreal ratio = 2;  // sharp on a doubled screen, smoothed down on a single one
  QPixmap pixmap(QSize(kIconSize, kIconSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (icon == StageToolIcon::Redo) {
    // The redo arrow is the undo arrow mirrored.
    p.translate(kIconSize, 0);
    p.scale(-1, 1);
  }
  p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(undoArrow());
  return pixmap;
}

// Where a button sits in its group: alone, or the first, a middle or the last of a choice.
const char* segment(const std::vector<StageTool>& tools, std::size_t i) {
  const StageToolGroup g = tools[i].group;
  if (g == StageToolGroup::None) return "";
  const bool before = i > 0 && tools[i - 1].group == g;
  const bool after = i + 1 < tools.size() && tools[i + 1].group == g;
  if (before && after) return "middle";
  if (after) return "first";
  if (before) return "last";
  return "";
}

bool sameButtons(const std::vector<StageTool>& a, const std::vector<StageTool>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].command != b[i].command || a[i].icon != b[i].icon || a[i].group != b[i].group)
      return false;
  return true;
}

}  // namespace

QIcon stageToolIcon(StageToolIcon icon, Theme theme) {
  if (icon == StageToolIcon::None) return {};
  QIcon out;
  out.addPixmap(arrowPixmap(icon, themeQColor(theme, &ThemeColours::controlText)), QIcon::Normal);
  out.addPixmap(arrowPixmap(icon, themeQColor(theme, &ThemeColours::hoverText)), QIcon::Active);
  out.addPixmap(arrowPixmap(icon, themeQColor(theme, &ThemeColours::controlDisabledText)),
                QIcon::Disabled);
  return out;
}

StageToolsBar::StageToolsBar(QWidget* stage, std::function<void(Command)> run)
    : QWidget(stage), run_(std::move(run)) {
  setObjectName("stageTools");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
}

void StageToolsBar::setTools(std::vector<StageTool> tools, Theme theme) {
  const bool rebuilt = !sameButtons(tools, tools_) || buttons_.empty();
  const bool restyled = !themed_ || theme != theme_;
  tools_ = std::move(tools);
  theme_ = theme;
  themed_ = true;
  if (restyled) setStyleSheet(stageToolsStyleSheet(theme));
  if (rebuilt) {
    rebuild();
  } else if (restyled) {
    for (std::size_t i = 0; i < tools_.size(); ++i)
      if (tools_[i].icon != StageToolIcon::None)
        buttons_[i]->setIcon(stageToolIcon(tools_[i].icon, theme_));
  }
  applyMarks();
  if (parentWidget()) place(parentWidget()->size());
}

void StageToolsBar::rebuild() {
  // A button may be rebuilt by its own press: the old ones go once the press is over.
  for (QToolButton* b : buttons_) {
    b->hide();
    b->deleteLater();
  }
  buttons_.clear();
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (QLayoutItem* item = row->takeAt(0)) delete item;
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    const StageTool& tool = tools_[i];
    auto* b = new QToolButton(this);
    b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the stage
    b->setCheckable(tool.checkable);
    b->setAutoRaise(false);
    b->setProperty("segment", segment(tools_, i));
    if (tool.icon != StageToolIcon::None) {
      b->setIcon(stageToolIcon(tool.icon, theme_));
      b->setIconSize(QSize(kIconSize, kIconSize));
      b->setToolButtonStyle(Qt::ToolButtonIconOnly);
      b->setAccessibleName(QString::fromUtf8(commandInfo(tool.command).label.data(),
                                             commandInfo(tool.command).label.size()));
    } else {
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    QObject::connect(b, &QToolButton::clicked, this, [this, i] { pressed(i); });
    if (i > 0 && !(tool.group != StageToolGroup::None && tools_[i - 1].group == tool.group))
      row->addSpacing(kGap);
    row->addWidget(b);
    // Shown now, not when the event loop comes round: the row is measured right away.
    b->show();
    buttons_.push_back(b);
  }
}

void StageToolsBar::applyMarks() {
  for (std::size_t i = 0; i < tools_.size() && i < buttons_.size(); ++i) {
    const StageTool& tool = tools_[i];
    QToolButton* b = buttons_[i];
    b->setText(QString::fromStdString(tool.text));
    b->setToolTip(QString::fromStdString(tool.title));
    b->setEnabled(tool.enabled);
    b->setChecked(tool.checkable && tool.checked);
  }
}

void StageToolsBar::pressed(std::size_t index) {
  if (index >= tools_.size() || !tools_[index].enabled) return;
  const Command command = tools_[index].command;
  if (run_) run_(command);
  // A press that changed nothing (2D while in 2D) puts back the mark the click flipped.
  applyMarks();
}

void StageToolsBar::place(QSize stage) {
  layout()->activate();
  const QSize size = layout()->sizeHint();
  setGeometry(stage.width() - kStageToolsRight - size.width(), kStageToolsTop, size.width(),
              size.height());
}

QToolButton* StageToolsBar::button(const QString& label) const {
  for (QToolButton* b : buttons_)
    if ((b->text().isEmpty() ? b->accessibleName() : b->text()) == label) return b;
  return nullptr;
}

}  // namespace cw::desktop
