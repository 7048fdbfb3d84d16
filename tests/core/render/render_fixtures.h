// A headless GL context for the renderer's tests: EGL on Mesa's surfaceless platform (no
// display, no window system), an offscreen framebuffer as the renderer's surface and its
// pixels read back. A machine without a usable EGL device fails these tests; it never skips
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/render/renderer.h"

namespace cw::testing {

enum class GlApi {
  Es3,        // an OpenGL ES 3.0 context, as the desktop and the web views ask for
  Desktop33,  // an OpenGL 3.3 core context, for the desktop dialect of the shaders
};

// One EGL display and context, current while the test uses it.
class HeadlessGl {
 public:
  // The process's context for `api`, made on first use and kept for every later test.
  static HeadlessGl& get(GlApi api = GlApi::Es3);

  bool ok() const { return problem_.empty(); }
  // Why there is no context: the EGL call that failed and its error code.
  const std::string& problem() const { return problem_; }
  const std::string& version() const { return version_; }
  void makeCurrent();
  // Waits until every command sent has been carried out.
  void finish() const;
  const GlFunctions& gl() const { return gl_; }
  GlLoader loader() const;

  // The framebuffer calls the surface needs beside the renderer's own table.
  struct Extra;
  const Extra& extra() const { return *extra_; }

  ~HeadlessGl();

 private:
  explicit HeadlessGl(GlApi api);
  std::string problem_;
  std::string version_;
  void* display_ = nullptr;
  void* context_ = nullptr;
  GlFunctions gl_;
  std::unique_ptr<Extra> extra_;
};

struct Rgba8 {
  int r = 0, g = 0, b = 0, a = 0;
};

// Pixels as read back: row 0 at the bottom, as GL numbers them.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Rgba8 at(int x, int y) const;
  // The pixel with the largest alpha within `radius` pixels of (x, y).
  Rgba8 brightestNear(int x, int y, int radius) const;
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// An offscreen colour (RGBA8) and depth (24 bit) framebuffer, reallocated when the renderer
// asks for another size.
class OffscreenSurface : public RenderSurface {
 public:
  OffscreenSurface(HeadlessGl& context, SurfaceLayout layout);
  ~OffscreenSurface() override;

  SurfaceLayout layout() const override { return layout_; }
  DevicePixels backingSize() const override { return size_; }
  void useBackingStore(DevicePixels size) override;

  void setLayout(SurfaceLayout layout) { layout_ = layout; }
  // The colour buffer's size as the GL reports it, not as this class remembers it.
  DevicePixels allocatedSize() const;
  // Every pixel of the backing store.
  Image read() const;
  // Whether the framebuffer was complete the last time it was allocated.
  bool complete() const { return complete_; }

 private:
  void release();
  HeadlessGl& context_;
  SurfaceLayout layout_;
  DevicePixels size_;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  bool complete_ = false;
};

// A camera looking straight down at `target` in axonometric projection, `mmPerPixel`
// millimetres to a pixel of a backing store `heightPx` pixels high.
OrbitPose topDownCamera(const Vec3& target, double mmPerPixel, int heightPx);

// The pixel whose centre shows world point (x, y) under `topDownCamera`.
struct PixelAt {
  int x = 0;
  int y = 0;
};
PixelAt pixelOf(const OrbitPose& camera, double mmPerPixel, DevicePixels size, double x, double y);

}  // namespace cw::testing
