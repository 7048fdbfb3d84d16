// The side panel on screen: Qt widgets for the core panel's sections and rows. Widgets are
// built again when the panel rebuilds its rows and only refreshed after other changes, so a
// field being typed into keeps its widget.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/enums.h"
#include "core/panel/panel.h"

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace cw::desktop {

class ObjectListArea;
class ObjectListWidget;
class ValueFieldWidget;

class PanelView : public QWidget {
 public:
  // `nowMs` is the clock value fields shake on.
  PanelView(Panel& panel, std::function<double()> nowMs, QWidget* parent = nullptr);
  ~PanelView() override;

  // After every panel update: builds the widgets again when the panel rebuilt its rows,
  // otherwise refreshes them.
  void refresh();
  void setTheme(Theme theme);
  int builds() const { return builds_; }

  // What tests and the window look for in the current widgets.
  QPushButton* button(const QString& text) const;
  ObjectListWidget* objectList() const { return objectList_; }
  ObjectListArea* objectListArea() const { return objectListArea_; }
  QToolButton* typeButton(ObjectType type) const;
  ValueFieldWidget* field(const PanelRow& row, size_t index = 0) const;
  // The widget drawing a row, or null.
  QWidget* rowWidget(const PanelRow& row) const;

 private:
  void rebuild();
  QWidget* buildSection(PanelSection& section);
  QWidget* buildRow(PanelRow& row);
  QWidget* buildControls(PanelRow& row);
  QWidget* buildTypeBar(PanelRow& row);
  void addButtons(PanelRow& row, std::vector<PanelButton> PanelRow::*list, QWidget* parent,
                  QLayout* layout);
  // Runs `refresh` on every refresh until the widgets are built again.
  void bind(std::function<void()> refresh);
  void applyPalette(QWidget* widget) const;

  Panel& panel_;
  std::function<double()> nowMs_;
  Theme theme_ = Theme::Blueprint;
  int generation_ = -1;
  int builds_ = 0;
  QVBoxLayout* layout_ = nullptr;
  QWidget* body_ = nullptr;
  // Cleared when the widgets are built again: callbacks of old widgets then do nothing.
  std::shared_ptr<bool> alive_;
  std::vector<std::function<void()>> refreshers_;
  std::vector<std::pair<const PanelSection*, QWidget*>> sections_;
  std::vector<std::pair<const PanelRow*, QWidget*>> rows_;
  std::vector<ValueFieldWidget*> fields_;
  ObjectListWidget* objectList_ = nullptr;
  ObjectListArea* objectListArea_ = nullptr;
  // The object list's scroll position and the selected line it last brought into view, kept
  // across builds of the widgets.
  int listTop_ = 0;
  std::optional<int> listSelection_;
};

}  // namespace cw::desktop
