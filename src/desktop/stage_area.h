// What the stage area shows besides the 2D stage: the 3D canvas (a slot the GPU view fills) and
// the notice shown in 3D while there is no 3D view, following the core's `StageDisplay`.
#pragma once

#include <QWidget>

#include "core/app/store.h"

class QLabel;

namespace cw::desktop {

class StageWidget;

inline constexpr int kNoticeWidth = 420;  // the most; a narrow stage narrows it
inline constexpr int kNoticePadding = 20;
inline constexpr int kNoticeRadius = 10;

// "3D settings" in bold and the notice's lines, on the info box's sheet.
class StageNoticeBox : public QWidget {
 public:
  explicit StageNoticeBox(QWidget* stage);
  // Centred in a stage of this size.
  void place(QSize stage);
  // The title and the lines as shown.
  QStringList texts() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QLabel* body_;
};

// The stage's 2D drawing, the 3D canvas and the notice as one area: in 3D the 2D drawing goes
// (the stage keeps its size and place, so going back is instant) and the canvas or the notice
// shows over the stage's background, under the info box, the status band and the stage tools.
class StageArea {
 public:
  explicit StageArea(StageWidget& stage);

  void apply(const StageDisplay& display);
  const StageDisplay& display() const { return display_; }
  // The 3D view's widget takes the canvas slot, filling the stage; until then the slot is an
  // empty placeholder.
  void setCanvas3d(QWidget* canvas);
  QWidget& canvas3d() { return *canvas_; }
  const QWidget& canvas3d() const { return *canvas_; }
  const StageNoticeBox& notice() const { return *notice_; }
  void place(QSize stage);

 private:
  StageWidget& stage_;
  QWidget* canvas_;
  StageNoticeBox* notice_;
  StageDisplay display_;
};

}  // namespace cw::desktop
