// The info box over the stage's top right corner: the selected object's info rows, then its
// warnings, in a translucent black box that scrolls when it is taller than the stage allows.
// It widens to its widest row, up to half the stage; past that a row's label wraps, never its
// value.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/editor/rows.h"
#include "core/model/enums.h"
#include "core/views/info_box_layout.h"

class QLabel;
class QScrollArea;

namespace cw::desktop {

inline constexpr int kInfoBoxWidth = 290;  // the least; wider rows widen the box
inline constexpr int kInfoBoxTop = 55;
inline constexpr int kInfoBoxRight = 16;
inline constexpr int kInfoBoxHeightMargin = 103;  // the stage's height less this is the most
inline constexpr int kInfoBoxPadding = 20;
inline constexpr int kInfoBoxRadius = 10;
inline constexpr int kInfoBoxGap = 12;  // between a label and its value
inline constexpr int kInfoScrollBarWidth = 8;

// The sheet the box is drawn on in every theme, and its text; the stage's 3D notice shares them.
QColor infoSheetText();
QColor infoSheetBackground();

// One label and its value, split across the row's width by `infoRowSplit`: the value always
// whole, the label wrapping beside it or standing above it.
class InfoRowWidget : public QWidget {
 public:
  InfoRowWidget(QLabel* term, QLabel* value, QWidget* parent);
  const InfoRowWidths& widths() const { return widths_; }
  QLabel& term() const { return *term_; }
  QLabel& value() const { return *value_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* term_;
  QLabel* value_;
  InfoRowWidths widths_;
};

class InfoBox : public QWidget {
 public:
  explicit InfoBox(QWidget* stage);

  // The rows and warnings of an object, or a note alone when `rows` is empty.
  void setContent(const InfoList& rows, const std::vector<std::string>& warnings,
                  const std::string& note, Theme theme);
  // Size and place in the corner of a stage of this size.
  void place(QSize stage);

  // For tests: the texts shown, one per label, and the colour of a value.
  std::vector<std::string> texts() const;
  QColor valueColour(const std::string& label) const;
  bool scrolls() const;
  // Every label of the box in order (headings, labels and values of rows, warnings).
  std::vector<const QLabel*> labels() const;
  // The part of the box its rows scroll in.
  const QWidget& viewport() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QScrollArea* area_;
  QWidget* content_ = nullptr;
  std::vector<InfoRowWidths> widths_;
};

}  // namespace cw::desktop
