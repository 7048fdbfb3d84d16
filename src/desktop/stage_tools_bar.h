// The stage tools drawn: one button per tool of the core's row, at the stage's top right.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/model/enums.h"
#include "core/workflow/stage_tools.h"

class QToolButton;

namespace cw::desktop {

// The undo or redo arrow drawn for a theme: the button's text colour, weaker while disabled.
QIcon stageToolIcon(StageToolIcon icon, Theme theme);

class StageToolsBar : public QWidget {
 public:
  // `run` gets the command of a pressed tool.
  StageToolsBar(QWidget* stage, std::function<void(Command)> run);

  // New buttons only when the row's buttons differ from those shown; otherwise only their texts
  // and marks change.
  void setTools(std::vector<StageTool> tools, Theme theme);
  const std::vector<StageTool>& tools() const { return tools_; }
  // At the top right of a stage of this size.
  void place(QSize stage);
  // The button of a tool by its text, or by its command's label ("Undo") for an icon button;
  // null when the row has none.
  QToolButton* button(const QString& label) const;
  const std::vector<QToolButton*>& buttons() const { return buttons_; }

 private:
  void rebuild();
  void applyMarks();
  void pressed(std::size_t index);

  std::function<void(Command)> run_;
  std::vector<StageTool> tools_;
  std::vector<QToolButton*> buttons_;
  Theme theme_ = Theme::Blueprint;
  bool themed_ = false;
};

}  // namespace cw::desktop
