// The 2D stage: paints the scene tree and hands pointer input to the stage controller.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRunnable>
#include <QSemaphore>
#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>

#include "core/views/scene_tree.h"
#include "core/views/stage_view.h"
#include "desktop/scene_painter.h"

namespace cw::desktop {

// How long a paint of the stage waits for the frame it started before it shows the last one
// drawn instead and lets the window's thread go on: every ordinary frame ends well within it.
inline constexpr int kFrameWaitMs = 100;

class StageWidget : public QWidget, public SceneReader {
 public:
  explicit StageWidget(QWidget* parent = nullptr);
  ~StageWidget() override;

  // The scene and controller to show; both must outlive the widget's use of them.
  void attach(const SceneTree* tree, StageView* view);
  void setOptions(PaintOptions options);
  // Asked on every frame: sets the one option without copying the others, and repaints.
  void setAnimationStopped(bool stopped);
  const PaintOptions& options() const { return options_; }
  // The scene changed: it is drawn afresh at the next paint. Every other paint of the stage
  // shows the frame as last drawn.
  void redraw();
  // How many times a paint drew the scene (the others copied the last frame).
  std::size_t scenesDrawn() const { return scenesDrawn_; }
  // A frame is being drawn in the background: the scene must not change until it ends (any
  // change to the tree waits for it), so a caller that can wait as well leaves it alone.
  bool drawing() const { return drawing_; }
  // Whether the stage shows a drawn frame of its scene (not yet at the first paints of a
  // scene that takes long to draw).
  bool showsScene() const { return shown_ >= 0; }
  // SceneReader: waits for the frame under way and puts it on show.
  void finishReading() override;
  // Until revealed the stage shows only its background colour.
  void setRevealed(bool revealed);
  // Without its scene (in 3D) the stage keeps its size and place, shows its background colour
  // and leaves pointer input alone.
  void setSceneVisible(bool visible);
  bool sceneVisible() const { return sceneVisible_; }
  // Runs after every input event, so the host can wake its frame loop; and on resizes.
  void onInput(std::function<void()> input) { input_ = std::move(input); }
  void onResize(std::function<void(double w, double h)> resized) { resized_ = std::move(resized); }

  // The scene as painted now, into an image of the widget's size.
  QImage render();
  const SceneNode* elementAt(QPointF pixel);
  std::optional<int> hoveredId() const { return options_.style.hoveredId; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void paintInto(QPainter& painter);
  void beforeScene();
  void afterScene();
  void drawFrame();

  void startFrame();
  // The image the next frame is drawn into: the one not on show.
  int backFrame() const { return shown_ == 1 ? 0 : 1; }
  void frameDrawn();
  // The frame drawn on a thread of Qt's pool; the stage waits for `done` a while, then
  // collects it when the job reports.
  struct FrameJob : QRunnable {
    void run() override;
    StageWidget* stage = nullptr;
    QSemaphore done;
    // Running, drawn, or given up on by the stage's paint: only a frame the paint stopped
    // waiting for reports its end to the window's thread (a posted call allocates).
    enum : int { kRunning, kDrawn, kLeft };
    std::atomic<int> state{kRunning};
  };
  void updateHover(QPointF pixel, bool repaint = true);
  void updateCursor(const SceneNode* under);
  void inputDone();

  const SceneTree* tree_ = nullptr;
  StageView* view_ = nullptr;
  ScenePainter painter_;
  PaintOptions options_;
  // The scene as last drawn and the one being drawn, at the widget's size in device pixels;
  // a painter stays open on each.
  QImage frames_[2];
  QPainter framePainters_[2];
  int shown_ = -1;  // the frame on show; none yet
  bool drawing_ = false;
  // What the frame being drawn was asked for, apart from the scene.
  PaintOptions jobOptions_;
  QSizeF jobSize_;
  FrameJob frameJob_;
  bool revealed_ = false;
  bool sceneVisible_ = true;
  bool stale_ = true;
  std::size_t scenesDrawn_ = 0;
  QPointF hoverAt_;
  bool hoverPending_ = false;
  bool settleQueued_ = false;
  std::function<void()> input_;
  std::function<void(double, double)> resized_;
};

}  // namespace cw::desktop
