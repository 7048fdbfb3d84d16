// The 3D canvas on Qt's OpenGL widget.
#include "desktop/view3d_widget.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <cmath>

namespace cw::desktop {
namespace {

QSurfaceFormat formatFor(QSurfaceFormat::RenderableType type) {
  QSurfaceFormat f;
  f.setRenderableType(type);
  // The two versions asked for match the two shader dialects that initializeGL chooses between.
  if (type == QSurfaceFormat::OpenGLES) {
    f.setVersion(3, 0);
  } else {
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
  }
  f.setAlphaBufferSize(8);
  f.setDepthBufferSize(24);
  f.setSamples(4);
  return f;
}

// Whether a context of the format can be made and is at least the version asked.
bool contextFor(const QSurfaceFormat& format) {
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create()) return false;
  const QSurfaceFormat got = context.format();
  // An OpenGL ES context is refused when desktop OpenGL was asked for. The other way round is let
  // through, so a request for ES may end with a desktop context.
  if (got.renderableType() == QSurfaceFormat::OpenGLES &&
      format.renderableType() != got.renderableType())
    return false;
  // Pairs compare the major version first: for a request of 3.3, 3.2 is too low while 4.0 passes.
  if (std::make_pair(got.majorVersion(), got.minorVersion()) <
      std::make_pair(format.majorVersion(), format.minorVersion()))
    return false;
  // A context can be created and still fail to become current, so it is tried on an offscreen
  // surface, without any window.
  QOffscreenSurface surface;
  surface.setFormat(got);
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
  context.doneCurrent();
  return true;
}

std::optional<QSurfaceFormat>& chosenFormat() {
  static std::optional<QSurfaceFormat> format;
  return format;
}

bool probed = false;

void probe() {
  if (probed) return;
  // Set before the attempts, so a probe that finds nothing is not repeated either.
  probed = true;
  // OpenGL ES is tried first, and the first format that works is kept for the rest of the run.
  for (const auto type : {QSurfaceFormat::OpenGLES, QSurfaceFormat::OpenGL}) {
    const QSurfaceFormat f = formatFor(type);
    if (contextFor(f)) {
      chosenFormat() = f;
      return;
    }
  }
}

PointerButton buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton:
      return PointerButton::Secondary;
    case Qt::MiddleButton:
      return PointerButton::Middle;
    // The left button and any further ones count as primary.
    default:
      return PointerButton::Primary;
  }
}

}  // namespace

bool gpuContextAvailable() {
  probe();
  return chosenFormat().has_value();
}

QSurfaceFormat View3dWidget::requestedFormat() {
  probe();
  // With no working format this still returns the ES one, so a caller that must know whether 3D
  // can work asks gpuContextAvailable().
  return chosenFormat().value_or(formatFor(QSurfaceFormat::OpenGLES));
}

View3dWidget::View3dWidget(View3d& view, Clock& clock, QWidget* parent)
    : QOpenGLWidget(parent), view_(view), clock_(clock) {
  // The format has to be set before the widget makes its context, which Qt does when it is first
  // shown.
  setFormat(requestedFormat());
  // Moves without a button held also reach the view, so the cursor can change over a handle.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Premultiplied colour with alpha: the stage's background shows through the canvas.
  setAttribute(Qt::WA_AlwaysStackOnTop, false);
}

View3dWidget::~View3dWidget() {
  // The renderer's buffers belong to this widget's context.
  if (renderer_ || capped_) {
    makeCurrent();
    // The view lets go of the renderer before it is destroyed, so it is not left with a dangling
    // pointer. The context stays current until the renderer and the framebuffer are gone.
    view_.attach(nullptr);
    renderer_.reset();
    capped_.reset();
    doneCurrent();
  }
}

void View3dWidget::fail(const std::string& problem) {
  problem_ = problem;
  view_.attach(nullptr);
  view_.expectBackend(false);
  if (failed_) failed_(problem);
}

void View3dWidget::initializeGL() {
  QOpenGLContext* ctx = context();
  if (!ctx || !ctx->isValid()) {
    fail("no OpenGL context could be made for the 3D view");
    return;
  }
  RendererOptions options;
  // Chosen by the context actually obtained, not by the format requested, as the two can differ in
  // kind.
  options.dialect = ctx->isOpenGLES() ? ShaderDialect::Es300 : ShaderDialect::Desktop330;
  const GlFunctions gl = loadGlFunctions(
      [ctx](const char* name) { return reinterpret_cast<GlProc>(ctx->getProcAddress(name)); });
  RendererOrError made = Renderer::create(gl, *this, options);
  if (!made.renderer) {
    fail(made.error.text());
    return;
  }
  renderer_ = std::move(made.renderer);
  view_.attach(renderer_.get());
  connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    // The context goes with its objects: the handles are only forgotten.
    if (renderer_) renderer_->contextLost();
    view_.reset();
    view_.attach(nullptr);
    // QOpenGLWidget can get a new context, for instance when it moves to another window, and then
    // calls initializeGL again. A renderer is therefore still expected here, unlike in fail().
    view_.expectBackend(true);
    renderer_.reset();
    capped_.reset();
  });
}

void View3dWidget::resizeGL(int w, int h) { view_.resize({double(w), double(h)}); }

SurfaceLayout View3dWidget::layout() const {
  return {double(width()), double(height()), devicePixelRatioF(), false};
}

DevicePixels View3dWidget::backingSize() const { return backing_; }

void View3dWidget::useBackingStore(DevicePixels size) {
  backing_ = size;
  // The widget's size in device pixels, rounded: 801 wide at a ratio of 1.25 gives 1001.25, so
  // 1001. paintGL computes its target the same way, and the two must agree.
  const QSize own(int(std::lround(width() * devicePixelRatioF())),
                  int(std::lround(height() * devicePixelRatioF())));
  if (own == QSize(size.width, size.height)) {
    // Without a capped framebuffer paintGL has nothing to stretch, so this also switches its copy
    // off.
    capped_.reset();
    // QOpenGLWidget draws into a framebuffer object of its own, so the one to bind is not 0.
    context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    return;
  }
  // The framebuffer is kept from frame to frame and made anew only when the size asked for
  // changes.
  if (!capped_ || capped_->size() != QSize(size.width, size.height)) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(4);
    capped_ = std::make_unique<QOpenGLFramebufferObject>(QSize(size.width, size.height), format);
  }
  capped_->bind();
}

void View3dWidget::paintGL() {
  if (!renderer_) return;
  const double now = seconds();
  // The first frame gets a step of 0, and a long pause is cut: 3 s without a paint counts as 0.25
  // s, so motion does not jump.
  const double dt = lastFrame_ ? std::clamp(now - *lastFrame_, 0.0, 0.25) : 0;
  lastFrame_ = now;
  view_.frame(now, dt);
  if (capped_) {
    // Drawn at the capped size, stretched over the widget's own framebuffer.
    const QSize own(int(std::lround(width() * devicePixelRatioF())),
                    int(std::lround(height() * devicePixelRatioF())));
    // Only colour is copied; OpenGL does not allow linear filtering when depth or stencil is
    // included.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, QRect(QPoint(), own), capped_.get(),
                                              QRect(QPoint(), capped_->size()), GL_COLOR_BUFFER_BIT,
                                              GL_LINEAR);
  }
}

// Each pointer and wheel handler ends here, after the view has taken the event, so the cursor
// reflects the new state. update() only schedules a repaint; the callback runs before that paint.
void View3dWidget::inputDone() {
  switch (view_.cursor()) {
    case View3dCursor::Handle:
      setCursor(Qt::PointingHandCursor);
      break;
    case View3dCursor::Dragging:
    case View3dCursor::Turning:
      setCursor(Qt::ClosedHandCursor);
      break;
    case View3dCursor::Default:
      unsetCursor();
      break;
  }
  update();
  if (input_) input_();
}

void View3dWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  view_.pointerDown(p.x(), p.y(), buttonOf(event->button()),
                    event->modifiers() & Qt::ShiftModifier);
  inputDone();
}

void View3dWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  view_.pointerMove(p.x(), p.y());
  inputDone();
}

void View3dWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  view_.pointerUp(p.x(), p.y());
  inputDone();
}

void View3dWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this event in place of the second press, so the view then gets a pointerUp with no
  // pointerDown of its own before it.
  view_.doubleClick();
  event->accept();
  inputDone();
}

void View3dWidget::wheelEvent(QWheelEvent* event) {
  // Qt gives eighths of a degree, 120 a notch; a browser's line of wheel is about 100 px.
  const double deltaY = -event->angleDelta().y() * 100.0 / 120.0;
  view_.wheel(deltaY, event->modifiers() & Qt::ControlModifier);
  event->accept();
  inputDone();
}

// Accepted so that the event does not travel on to a parent widget; the right button already
// reaches the view as the secondary one.
void View3dWidget::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace cw::desktop
