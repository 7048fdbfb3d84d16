// The band along the stage's bottom: the status texts and the navigation hint in the stroke
// font on the left, the scale display on the right.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QWidget>
#include <string>
#include <vector>

#include "core/views/stroke_font.h"

namespace cw::desktop {

inline constexpr int kStatusBandHeight = 40;
inline constexpr int kStatusBandSide = 16;
inline constexpr int kStatusGap = 18;
inline constexpr double kStatusIntervalMs = 100;
inline constexpr const char* kScaleTooltip =
    "Zoom as real size: 100 % shows 1 mm as 1 mm (at 96 px per inch)";

// Screen text images in a row, each at its own opacity.
class StrokeTextRow : public QWidget {
 public:
  explicit StrokeTextRow(QWidget* parent);
  // False (and nothing is repainted) when the images are those already shown.
  bool setImages(std::vector<StatusImage> images);
  void setColour(const QColor& colour);
  int naturalWidth() const;
  // How many of the images, from the first, fit the row's width whole: the rest are not drawn,
  // so that no text is cut in the middle of a word.
  int shownCount() const;
  std::vector<std::string> labels() const;
  // Repaints so far, for tests of the redraw-only-on-change rule.
  int paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<StatusImage> images_;
  // Each image's strokes, read once when the images change (the row repaints with the stage).
  std::vector<QPainterPath> paths_;
  std::vector<QPen> pens_;
  QColor colour_;
  int paints_ = 0;

  void makePens();
};

class StatusBand {
 public:
  explicit StatusBand(QWidget* stage);
  // The texts and the hint; repainted only when they changed.
  void setStatus(const std::vector<std::string>& lines, const std::string& hint);
  // "SCALE 100%"; repainted only when it changed.
  void setScale(const std::string& text);
  void setScaleVisible(bool visible);
  void setColour(const QColor& colour);
  void place(QSize stage);

  const StrokeTextRow& status() const { return *status_; }
  const StrokeTextRow& scale() const { return *scale_; }

 private:
  StrokeTextRow* status_;
  // The status texts last shown and their images, line by line, and the hint's.
  std::vector<std::string> lines_;
  std::vector<std::vector<StatusImage>> lineImages_;
  std::string hint_;
  std::vector<StatusImage> hintImage_;
  std::string scaleText_;
  StrokeTextRow* scale_;
};

}  // namespace cw::desktop
