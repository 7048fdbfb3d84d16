// The info box over the stage's top right corner: the selected object's info rows, then its
// warnings, in a translucent black box that scrolls when it is taller than the stage allows.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/editor/rows.h"
#include "core/model/enums.h"

class QGridLayout;
class QScrollArea;

namespace cw::desktop {

inline constexpr int kInfoBoxWidth = 290;
inline constexpr int kInfoBoxTop = 55;
inline constexpr int kInfoBoxRight = 16;
inline constexpr int kInfoBoxHeightMargin = 103;  // the stage's height less this is the most
inline constexpr int kInfoBoxPadding = 20;
inline constexpr int kInfoBoxRadius = 10;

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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QScrollArea* area_;
  QWidget* content_ = nullptr;
};

}  // namespace cw::desktop
