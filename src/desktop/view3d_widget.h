// The 3D view's canvas: a QOpenGLWidget that asks for an OpenGL ES 3.0 context (antialiased,
// with alpha), fills the renderer's entry points from it, and hands the core's `View3d` its
// size, the time and the pointer. Everything it draws comes from the core.
#pragma once

#include <QOpenGLWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/view3d/view3d.h"

class QOpenGLFramebufferObject;

namespace cw::desktop {

// Whether this machine gives the format the canvas asks for: an OpenGL ES 3.0 context, else
// an OpenGL 3.3 core one. Tried once on an offscreen surface; none under a platform without
// OpenGL (offscreen tests, a remote display without GLX).
bool gpuContextAvailable();

class View3dWidget : public QOpenGLWidget, private RenderSurface {
 public:
  View3dWidget(View3d& view, Clock& clock, QWidget* parent = nullptr);
  ~View3dWidget() override;

  // The format asked of the context: ES 3.0, or 3.3 core where the driver offers no ES.
  static QSurfaceFormat requestedFormat();

  // Runs after every input event, so the host can wake its frame loop.
  void onInput(std::function<void()> input) { input_ = std::move(input); }
  // Runs once when the context or its programs fail: the driver's log.
  void onFailure(std::function<void(const std::string&)> failed) { failed_ = std::move(failed); }
  const std::optional<std::string>& problem() const { return problem_; }
  std::uint64_t framesDrawn() const { return view_.frameCount(); }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // RenderSurface: the widget's framebuffer, or a smaller one of our own when the device
  // pixel ratio passes the renderer's cap, copied up after the frame.
  SurfaceLayout layout() const override;
  DevicePixels backingSize() const override;
  void useBackingStore(DevicePixels size) override;

  void fail(const std::string& problem);
  void inputDone();
  double seconds() const { return clock_.nowMs() / 1000; }

  View3d& view_;
  Clock& clock_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<QOpenGLFramebufferObject> capped_;
  DevicePixels backing_;
  std::optional<double> lastFrame_;
  std::optional<std::string> problem_;
  std::function<void()> input_;
  std::function<void(const std::string&)> failed_;
};

}  // namespace cw::desktop
