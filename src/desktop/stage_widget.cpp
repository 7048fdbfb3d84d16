// Stage painting and pointer routing; positions go to the controller in widget pixels, which
// are the stage pixels the controller measures in.
#include "desktop/stage_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/views/scene_hit.h"
#include "core/views/theme_colours.h"

namespace cw::desktop {

StageWidget::StageWidget(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::OpenHandCursor);
}

void StageWidget::attach(const SceneTree* tree, StageView* view) {
  tree_ = tree;
  view_ = view;
  update();
}

void StageWidget::setOptions(PaintOptions options) {
  options_ = std::move(options);
  update();
}

void StageWidget::setRevealed(bool revealed) {
  revealed_ = revealed;
  update();
}

void StageWidget::paintInto(QPainter& painter) {
  if (revealed_ && tree_) {
    painter_.paint(painter, *tree_, size(), options_);
    return;
  }
  const Rgba bg = themeColour(options_.style.theme, "--screen", {0, 0.443, 0.722, 1});
  painter.fillRect(rect(), QColor::fromRgbF(static_cast<float>(bg.r), static_cast<float>(bg.g),
                                            static_cast<float>(bg.b)));
}

QImage StageWidget::render() {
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
  hit.rootClasses = options_.rootClasses;
  hit.style = options_.style;
  return hitTest(tree_->root(), {at.x(), at.y()}, hit);
}

void StageWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintInto(painter);
}

void StageWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized_) resized_(width(), height());
}

void StageWidget::inputDone() {
  if (view_) {
    const std::string& cls = view_->stageClass();
    if (cls == "turning" || cls == "dragging") setCursor(Qt::ClosedHandCursor);
  }
  if (input_) input_();
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
  if (!view_) return;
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
  if (!view_) return;
  const QPointF p = event->position();
  view_->pointerMove(p.x(), p.y());
  if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) updateHover(p);
  inputDone();
}

void StageWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!view_) return;
  const QPointF p = event->position();
  view_->pointerUp(p.x(), p.y());
  updateHover(p);
  inputDone();
}

void StageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!view_) return;
  // Qt sends the second press as a double click; it is a press as well.
  mousePressEvent(event);
  view_->doubleClick();
  inputDone();
}

void StageWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!view_) return;
  const QPointF p = event->position();
  // Qt's angle delta is in eighths of a degree, 120 a notch; a browser's deltaY is about
  // 100 pixels a notch and positive away from the user, Qt's the other way.
  double deltaY = -event->angleDelta().y() * (100.0 / 120.0);
  if (!event->pixelDelta().isNull()) deltaY = -event->pixelDelta().y();
  view_->wheel(deltaY, event->modifiers() & Qt::ControlModifier, p.x(), p.y());
  inputDone();
}

void StageWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (options_.style.hoveredId) {
    options_.style.hoveredId.reset();
    update();
  }
}

void StageWidget::updateHover(QPointF pixel) {
  const SceneNode* under = elementAt(pixel);
  std::optional<int> id;
  if (const SceneNode* object = objectElement(under))
    id = std::atoi(object->attrOr("data-id").c_str());
  updateCursor(under);
  if (id != options_.style.hoveredId) {
    options_.style.hoveredId = id;
    update();
  }
}

void StageWidget::updateCursor(const SceneNode* under) {
  const bool marker = under && under->hasClass("firstmarker") && options_.style.animationStopped &&
                      under->attrOr("data-member").rfind("planet", 0) != 0;
  setCursor(marker ? Qt::PointingHandCursor : Qt::OpenHandCursor);
}

}  // namespace cw::desktop
