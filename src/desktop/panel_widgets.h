// The panel's own drawn widgets: the stroke-font title, the object list and the type icons.
#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/enums.h"
#include "core/panel/panel_rows.h"

namespace cw::desktop {

// Screen text images side by side, wrapping between them when the row is too narrow.
class TitleWidget : public QWidget {
 public:
  TitleWidget(std::vector<ScreenTextImage> images, const std::string& text,
              QWidget* parent = nullptr);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  // The top-left corner of each image at `width`.
  std::vector<QPoint> layoutAt(int width) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ScreenTextImage> images_;
};

// The Gears section's list: one line per object, indented by layer, cut with an ellipsis,
// the selected line highlighted and bold, a warning sign after lines with warnings.
class ObjectListWidget : public QWidget {
 public:
  explicit ObjectListWidget(std::function<void(int id)> clicked, QWidget* parent = nullptr);
  void setLines(std::vector<ObjectLine> lines);
  const std::vector<ObjectLine>& lines() const { return lines_; }
  // The line under a point of the widget, or -1.
  int lineAt(QPoint point) const;
  QRect lineRect(int index) const;
  // Where the line's own text starts: after its indent, and after its layer's number when
  // the layer is too deep to indent further (shown then); -1 past the lines.
  int textLeft(int index, bool* layerShown = nullptr) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;  // the warning tooltip

 private:
  int lineHeight() const;
  std::function<void(int)> clicked_;
  std::vector<ObjectLine> lines_;
};

// The object list in a scroll area at most `kMostLines` lines tall, so that the selected
// object's rows below it stay near however long the train. It keeps its place when the
// panel's widgets are built again, and brings a newly selected line into view.
class ObjectListArea : public QScrollArea {
 public:
  static constexpr int kMostLines = 10;
  ObjectListArea(ObjectListWidget* list, QWidget* parent = nullptr);
  ObjectListWidget& list() const { return *list_; }
  // After the lines changed: scrolls to `top`, then as little as shows the selected line if
  // its id differs from `shownSelection`; at once, or as soon as the list has its size.
  void follow(int top, std::optional<int> shownSelection);
  // The selected line's id, if any.
  std::optional<int> selectedId() const;
  // The scroll position, or the one it is about to take.
  int top() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int intendedTop() const;
  void apply();
  ObjectListWidget* list_;
  int wantedTop_ = 0;
  int wantedLine_ = -1;
  bool pending_ = false;
};

// A gradient from the panel's background to transparent over one edge of the scrolling
// panel, telling that more lies beyond; it lets every click through.
class ScrollFade : public QWidget {
 public:
  ScrollFade(bool top, QWidget* parent);
  void setColour(const QColor& colour);
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool top_;
  QColor colour_;
  double opacity_ = 0;
};

// A text row's input: forwards focus, typing and Enter to the core's TextRow, which decides
// when the document is written; `alive` is cleared when the panel's widgets are replaced.
class TextRowInput : public QLineEdit {
 public:
  TextRowInput(TextRow& row, std::shared_ptr<bool> alive, QWidget* parent = nullptr);
  // Mirrors the row's text unless the input is being typed into.
  void refresh();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TextRow& row_;
  std::shared_ptr<bool> alive_;
};

// A 40 × 32 px line drawing of an object type: in `colour`, in `disabledColour` when its
// button is disabled, and in `selectedColour` when it is checked (on the checked button's
// ground, where `colour` may not show).
QIcon typeIcon(ObjectType type, const QColor& colour, const QColor& disabledColour,
               const QColor& selectedColour);

}  // namespace cw::desktop
