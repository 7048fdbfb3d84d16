// Stage painting and pointer routing; positions go to the controller in widget pixels, which
// are the stage pixels the controller measures in.
#include "desktop/stage_widget.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "core/views/scene_hit.h"
#include "core/views/theme_colours.h"

namespace cw::desktop {

StageWidget::StageWidget(QWidget* parent) : QWidget(parent) {
  frameJob_.stage = this;
  frameJob_.setAutoDelete(false);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::OpenHandCursor);
}

StageWidget::~StageWidget() {
  finishReading();
  if (tree_) tree_->setReader(nullptr);
}

void StageWidget::attach(const SceneTree* tree, StageView* view) {
  finishReading();
  if (tree_) tree_->setReader(nullptr);
  tree_ = tree;
  view_ = view;
  if (tree_) tree_->setReader(this);
  redraw();
}

void StageWidget::redraw() {
  stale_ = true;
  update();
}

void StageWidget::setOptions(PaintOptions options) {
  options_ = std::move(options);
  redraw();
}

void StageWidget::setAnimationStopped(bool stopped) {
  options_.style.animationStopped = stopped;
  redraw();
}

void StageWidget::setRevealed(bool revealed) {
  revealed_ = revealed;
  redraw();
}

void StageWidget::setSceneVisible(bool visible) {
  if (visible == sceneVisible_) return;
  sceneVisible_ = visible;
  options_.style.hoveredId.reset();
  unsetCursor();
  if (visible) setCursor(Qt::OpenHandCursor);
  redraw();
}

void StageWidget::paintInto(QPainter& painter) {
  if (!(revealed_ && tree_ && sceneVisible_)) {
    const Rgba bg = themeColours(options_.style.theme).screen;
    painter.fillRect(rect(), QColor::fromRgbF(static_cast<float>(bg.r), static_cast<float>(bg.g),
                                              static_cast<float>(bg.b)));
    return;
  }
  beforeScene();
  painter.save();
  painter_.paint(painter, *tree_, size(), options_);
  painter.restore();
  afterScene();
}

void StageWidget::beforeScene() {
  // The hover follows the pointer once per painted frame, however many moves came in; the
  // scene needs drawing again only when the hovered object changed.
  if (hoverPending_) {
    hoverPending_ = false;
    const std::optional<int> before = options_.style.hoveredId;
    updateHover(hoverAt_, false);
    if (options_.style.hoveredId != before) stale_ = true;
  }
}

void StageWidget::afterScene() {
  // A grid left shifted by whole pixels while the view moved is drawn exactly once it rests.
  if (!painter_.settled() && !settleQueued_) {
    settleQueued_ = true;
    QTimer::singleShot(50, this, [this] {
      settleQueued_ = false;
      redraw();
    });
  }
}

void StageWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!(revealed_ && tree_ && sceneVisible_)) {
    paintInto(painter);
    return;
  }
  // Qt's raster engine hands every fill of more than about a hundred spans to its global
  // thread pool in pieces and waits for them. A frame of many small wheels made hundreds of
  // such hand-offs, which cost more than the fills themselves and allocated on every one.
  // Fills started on a thread of that pool are not split, so the scene is drawn on one of
  // its threads into an image that is then copied in one go. The job is queued even when the
  // pool's threads are still busy with the last frame's copy: they never wait for this
  // thread, so one comes free. Only a pool allowed no threads at all leaves the drawing to
  // this thread (same pixels, Qt's hand-offs included).
  //
  // This thread waits for the frame a while only: a frame of thousands of wheels may take
  // seconds, and the window must answer meanwhile. It then shows the last frame drawn and
  // collects the new one when the job reports. Until then any change to the scene waits
  // for the job (the tree calls `finishReading`), and the frame loop leaves the scene alone.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)),
                     static_cast<int>(std::ceil(height() * ratio)));
  if (frames_[0].size() != pixels || frames_[0].devicePixelRatio() != ratio) {
    finishReading();
    // The painters stay open on the images from frame to frame: opening one costs
    // allocations.
    for (int i = 0; i < 2; ++i) {
      if (framePainters_[i].isActive()) framePainters_[i].end();
      frames_[i] = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      frames_[i].setDevicePixelRatio(ratio);
    }
    shown_ = -1;
    stale_ = true;
  }
  // A paint the scene did not ask for (the status rows over the stage changed, the window
  // was uncovered, the pointer moved within what it hovers) shows the frame as last drawn.
  beforeScene();
  // Only the paint that starts a frame waits for it: the status rows and the pointer
  // repaint the stage meanwhile, and the frame that is late already had its wait.
  if (stale_ && !drawing_) {
    startFrame();
    if (frameJob_.done.tryAcquire(1, kFrameWaitMs)) {
      frameDrawn();
    } else if (frameJob_.state.exchange(FrameJob::kLeft) == FrameJob::kDrawn) {
      // Drawn just now, before it learnt that nobody waits: it does not report.
      frameJob_.done.acquire();
      frameDrawn();
    }
  }
  if (shown_ < 0) {
    const Rgba bg = themeColours(options_.style.theme).screen;
    painter.fillRect(rect(), QColor::fromRgbF(static_cast<float>(bg.r), static_cast<float>(bg.g),
                                              static_cast<float>(bg.b)));
    return;
  }
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, frames_[shown_]);
}

void StageWidget::startFrame() {
  stale_ = false;
  ++scenesDrawn_;
  // Assigned, not made anew: the option texts keep their storage.
  jobOptions_ = options_;
  jobSize_ = size();
  drawing_ = true;
  frameJob_.state.store(FrameJob::kRunning);
  QThreadPool* pool = QThreadPool::globalInstance();
  if (pool->maxThreadCount() > 0)
    pool->start(&frameJob_);
  else
    frameJob_.run();
}

void StageWidget::frameDrawn() {
  drawing_ = false;
  shown_ = backFrame();
  afterScene();
  // Asked for again while this one was drawn.
  if (stale_) update();
}

void StageWidget::finishReading() {
  if (!drawing_) return;
  frameJob_.done.acquire();
  frameDrawn();
  update();
}

void StageWidget::drawFrame() {
  // Into the image not on show.
  const int into = backFrame();
  if (!framePainters_[into].isActive()) framePainters_[into].begin(&frames_[into]);
  painter_.paint(framePainters_[into], *tree_, jobSize_, jobOptions_);
}

void StageWidget::FrameJob::run() {
  stage->drawFrame();
  // Posted before the release, so that a stage gone by then takes the event with it.
  if (state.exchange(kDrawn) == kLeft) {
    // For this frame only: by the time the call comes, the stage may have collected it and
    // started the next.
    StageWidget* s = stage;
    const std::size_t frame = s->scenesDrawn_;
    QMetaObject::invokeMethod(
        s,
        [s, frame] {
          if (s->drawing_ && s->scenesDrawn_ == frame) s->finishReading();
        },
        Qt::QueuedConnection);
  }
  done.release();
}

QImage StageWidget::render() {
  finishReading();
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintInto(painter);
  return image;
}

const SceneNode* StageWidget::elementAt(QPointF pixel) {
  if (!tree_ || !view_) return nullptr;
  bool invertible = false;
  const QPointF at = viewToPixels(tree_->root(), size()).inverted(&invertible).map(pixel);
  if (!invertible) return nullptr;
  HitOptions hit;
  hit.q = view_->pxPerUnit();
  hit.hidden = options_.hidden;
  hit.style = options_.style;
  return hitTest(tree_->root(), {at.x(), at.y()}, hit);
}

void StageWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized_) resized_(width(), height());
}

void StageWidget::inputDone() {
  if (view_) {
    if (view_->dragKind() != StageDrag::None) setCursor(Qt::ClosedHandCursor);
  }
  if (input_) input_();
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
  if (!view_ || !sceneVisible_) return;
  const QPointF p = event->position();
  PointerButton button;
  if (event->button() == Qt::LeftButton)
    button = PointerButton::Primary;
  else if (event->button() == Qt::MiddleButton)
    button = PointerButton::Middle;
  else
    return;
  view_->pointerDown(button, p.x(), p.y(), elementAt(p));
  inputDone();
}

void StageWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!view_ || !sceneVisible_) return;
  const QPointF p = event->position();
  view_->pointerMove(p.x(), p.y());
  if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
    hoverAt_ = p;
    hoverPending_ = true;
    update();
  }
  inputDone();
}

void StageWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!view_ || !sceneVisible_) return;
  const QPointF p = event->position();
  view_->pointerUp(p.x(), p.y());
  hoverAt_ = p;
  hoverPending_ = true;
  update();
  inputDone();
}

void StageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!view_ || !sceneVisible_) return;
  // Qt sends the second press as a double click; it is a press as well.
  mousePressEvent(event);
  view_->doubleClick();
  inputDone();
}

void StageWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!view_ || !sceneVisible_) return;
  const QPointF p = event->position();
  // Qt's angle delta is in eighths of a degree, 120 a notch; a browser's deltaY is about
  // 100 pixels a notch and positive away from the user, Qt's the other way.
  double deltaY = -event->angleDelta().y() * (100.0 / 120.0);
  if (!event->pixelDelta().isNull()) deltaY = -event->pixelDelta().y();
  view_->wheel(deltaY, event->modifiers() & Qt::ControlModifier, p.x(), p.y());
  inputDone();
}

bool StageWidget::event(QEvent* event) {
  // A touchpad pinch zooms about the pointer as a Ctrl+wheel does: a browser turns a pinch
  // into such a wheel whose delta is the scale change in hundredths, zooming in as it grows.
  if (event->type() == QEvent::NativeGesture && view_ && sceneVisible_) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      const QPointF p = gesture->position();
      view_->wheel(-gesture->value() * 100, true, p.x(), p.y());
      inputDone();
      return true;
    }
  }
  return QWidget::event(event);
}

void StageWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hoverPending_ = false;
  if (options_.style.hoveredId) {
    options_.style.hoveredId.reset();
    redraw();
  }
}

void StageWidget::updateHover(QPointF pixel, bool repaint) {
  const SceneNode* under = elementAt(pixel);
  std::optional<int> id;
  if (const SceneNode* object = objectElement(under)) id = object->dataId();
  updateCursor(under);
  if (id != options_.style.hoveredId) {
    options_.style.hoveredId = id;
    if (repaint) redraw();
  }
}

void StageWidget::updateCursor(const SceneNode* under) {
  const bool marker =
      under && under->role() == StyleRole::Marker && options_.style.animationStopped;
  setCursor(marker ? Qt::PointingHandCursor : Qt::OpenHandCursor);
}

}  // namespace cw::desktop
