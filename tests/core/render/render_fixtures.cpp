// EGL on Mesa's surfaceless platform and an offscreen framebuffer for the renderer's tests.
#include "render_fixtures.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace cw::testing {

// Gives the renderer's tests a GL context with no window and a framebuffer to draw into, then
// turns the pixels back into values to check. A context is built once per API and kept; its
// constructor stops at the first step that fails and leaves the reason in `problem_`. The surface
// borrows the context's extra entry points to allocate, bind and read its buffers, so the context
// must outlive it and be current whenever the surface is used or destroyed. The camera and pixel
// helpers share one scale, so a world point can be looked up in the image read back.
struct HeadlessGl::Extra {
  PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
  PFNGLGETRENDERBUFFERPARAMETERIVPROC glGetRenderbufferParameteriv = nullptr;
  PFNGLREADPIXELSPROC glReadPixels = nullptr;
  PFNGLPIXELSTOREIPROC glPixelStorei = nullptr;
  PFNGLGETSTRINGPROC glGetString = nullptr;
  PFNGLFINISHPROC glFinish = nullptr;
};

namespace {

// Must run straight after the call that failed: `eglGetError` reports the latest EGL call on this
// thread and resets the code as it is read.
std::string eglProblem(const char* call) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", call,
                static_cast<unsigned>(eglGetError()));
  return text;
}

// `T` is deduced from the field, so the cast takes that field's own function type.
template <typename T>
void loadInto(T& slot, const char* name) {
  slot = reinterpret_cast<T>(eglGetProcAddress(name));
}

}  // namespace

HeadlessGl& HeadlessGl::get(GlApi api) {
  static std::map<GlApi, std::unique_ptr<HeadlessGl>> contexts;
  // A reference into the map, so the reset below stores the new context there. One that failed is
  // stored too: later calls return it with the same `problem()` and don't try again.
  std::unique_ptr<HeadlessGl>& slot = contexts[api];
  if (!slot) slot.reset(new HeadlessGl(api));
  // Needed on every call, since a test on the other API may have left its context current.
  slot->makeCurrent();
  return *slot;
}

HeadlessGl::HeadlessGl(GlApi api) : extra_(std::make_unique<Extra>()) {
  // Mesa's shader cache is keyed by the text alone: a shader that compiled on one context
  // would be taken as compiled on another that refuses it, and its error would only show,
  // without the compiler's words, when the program links.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  // Without a display this asks for the client extensions. The result is null where EGL has none
  // to report, and a `std::string` can't be built from null.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!clientExtensions ||
      std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
    problem_ = "EGL offers no EGL_MESA_platform_surfaceless (is Mesa's libegl-mesa0 installed?)";
    return;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    problem_ = "EGL has no eglGetPlatformDisplayEXT";
    return;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    problem_ = eglProblem("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    return;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    problem_ = eglProblem("eglInitialize");
    return;
  }
  // Stored only once initialised, as the destructor takes a non-null display as one it may make
  // calls on.
  display_ = display;
  const bool es = api == GlApi::Es3;
  // `eglCreateContext` makes a context of the API bound at that moment, so this has to come first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
    problem_ = eglProblem("eglBindAPI");
    return;
  }
  // Nothing is drawn to an EGL surface, so a context without a config will do where the
  // driver allows one; otherwise any config of the API.
  EGLConfig config = EGL_NO_CONFIG_KHR;
  const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!displayExtensions ||
      std::string(displayExtensions).find("EGL_KHR_no_config_context") == std::string::npos) {
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLint configs = 0;
    // `eglChooseConfig` also succeeds when nothing matches, hence the separate test of the count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
      problem_ = eglProblem("eglChooseConfig");
      return;
    }
  }
  // Asks for 3.0 on ES and 3.3 on desktop. The profile mask is added for desktop alone, because ES
  // has no profiles.
  std::vector<EGLint> contextAttributes{EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION,
                                        es ? 0 : 3};
  if (!es) {
    contextAttributes.push_back(EGL_CONTEXT_OPENGL_PROFILE_MASK);
    contextAttributes.push_back(EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT);
  }
  contextAttributes.push_back(EGL_NONE);
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes.data());
  if (context == EGL_NO_CONTEXT) {
    problem_ = eglProblem("eglCreateContext");
    return;
  }
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    problem_ = eglProblem("eglMakeCurrent without a surface");
    return;
  }
  // Loaded after the context is current; `glGetString` below also needs a current context to
  // answer.
  gl_ = loadGlFunctions(loader());
  Extra& x = *extra_;
  loadInto(x.glGenFramebuffers, "glGenFramebuffers");
  loadInto(x.glDeleteFramebuffers, "glDeleteFramebuffers");
  loadInto(x.glBindFramebuffer, "glBindFramebuffer");
  loadInto(x.glGenRenderbuffers, "glGenRenderbuffers");
  loadInto(x.glDeleteRenderbuffers, "glDeleteRenderbuffers");
  loadInto(x.glBindRenderbuffer, "glBindRenderbuffer");
  loadInto(x.glRenderbufferStorage, "glRenderbufferStorage");
  loadInto(x.glFramebufferRenderbuffer, "glFramebufferRenderbuffer");
  loadInto(x.glCheckFramebufferStatus, "glCheckFramebufferStatus");
  loadInto(x.glGetRenderbufferParameteriv, "glGetRenderbufferParameteriv");
  loadInto(x.glReadPixels, "glReadPixels");
  loadInto(x.glPixelStorei, "glPixelStorei");
  loadInto(x.glGetString, "glGetString");
  loadInto(x.glFinish, "glFinish");
  if (!x.glGetString || !x.glReadPixels || !x.glRenderbufferStorage) {
    problem_ = "the context has no framebuffer entry points";
    return;
  }
  const auto* text = reinterpret_cast<const char*>(x.glGetString(GL_VERSION));
  version_ = text ? text : "";
  // `rfind` from position 0 is a prefix test: "OpenGL ES 3.2 …" passes, "OpenGL ES 2.0 …" is
  // refused.
  if (es && version_.rfind("OpenGL ES 3.", 0) != 0) problem_ = "not an ES 3 context: " + version_;
}

HeadlessGl::~HeadlessGl() {
  if (!display_) return;
  // Detached first, because EGL puts off destroying a context while it is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  // Not eglTerminate: every context of the process shares the one surfaceless display, and
  // terminating it under another context leaves Mesa's objects half torn down.
}

void HeadlessGl::makeCurrent() {
  // Does nothing if construction stopped early, so `get` can call it without checking `ok()`.
  if (display_ && context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void HeadlessGl::finish() const {
  if (extra_ && extra_->glFinish) extra_->glFinish();
}

GlLoader HeadlessGl::loader() const {
  return [](const char* name) -> GlProc { return eglGetProcAddress(name); };
}

Rgba8 Image::at(int x, int y) const {
  if (!inside(x, y)) return {};
  // Four bytes a pixel, rows from the bottom: in an image 64 wide, (3, 2) starts at (2·64 + 3)·4 =
  // 524. Outside the image the result is all zeros, so callers may overrun the edges.
  const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
}

Rgba8 Image::brightestNear(int x, int y, int radius) const {
  Rgba8 best;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const Rgba8 p = at(x + dx, y + dy);
      // Strictly greater, so equal alphas keep the first one met, scanning from the bottom left.
      // Where everything is transparent, the result stays all zeros.
      if (p.a > best.a) best = p;
    }
  return best;
}

OffscreenSurface::OffscreenSurface(HeadlessGl& context, SurfaceLayout layout)
    : context_(context), layout_(layout) {}

OffscreenSurface::~OffscreenSurface() { release(); }

// Zero names are skipped and the names are zeroed afterwards, so this may run before any
// allocation or twice over.
void OffscreenSurface::release() {
  const HeadlessGl::Extra& x = context_.extra();
  if (framebuffer_) x.glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) x.glDeleteRenderbuffers(1, &colour_);
  if (depth_) x.glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
}

void OffscreenSurface::useBackingStore(DevicePixels size) {
  const HeadlessGl::Extra& x = context_.extra();
  // The same size keeps the buffers and what is drawn in them; another size replaces all three
  // objects, and the new contents are undefined until cleared.
  if (!framebuffer_ || !(size == size_)) {
    release();
    x.glGenFramebuffers(1, &framebuffer_);
    x.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    x.glGenRenderbuffers(1, &colour_);
    x.glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    x.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    x.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    x.glGenRenderbuffers(1, &depth_);
    x.glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    x.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    x.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = x.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    size_ = size;
  }
  // Repeated for the path that allocates nothing, where another framebuffer may be bound.
  x.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

DevicePixels OffscreenSurface::allocatedSize() const {
  if (!colour_) return {};
  const HeadlessGl::Extra& x = context_.extra();
  GLint w = 0, h = 0;
  // The query works on the bound renderbuffer, and this one stays bound afterwards.
  x.glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  x.glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
  x.glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
  return {w, h};
}

Image OffscreenSurface::read() const {
  Image image;
  if (!framebuffer_) return image;
  const HeadlessGl::Extra& x = context_.extra();
  image.width = size_.width;
  image.height = size_.height;
  image.rgba.assign(static_cast<std::size_t>(size_.width) * size_.height * 4, 0);
  x.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Rows without padding, the layout `Image::at` indexes.
  x.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Waits for the drawing sent before it, so no `finish()` is needed first.
  x.glReadPixels(0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

OrbitPose topDownCamera(const Vec3& target, double mmPerPixel, int heightPx) {
  OrbitPose pose;
  pose.target = target;
  pose.yaw = 0;
  pose.pitch = kPi / 2;
  pose.ortho = true;
  // Solves dist·tan(fov/2) = half the visible height: at 1 mm a pixel and 64 pixels that half is
  // 32 mm, whatever the field of view.
  pose.dist = mmPerPixel * heightPx / 2 / std::tan(pose.fov / 2);
  return pose;
}

PixelAt pixelOf(const OrbitPose& camera, double mmPerPixel, DevicePixels size, double x, double y) {
  // The target falls on the middle of the image, and the 0.5 taken off turns a position into the
  // index of the pixel centred there. With the target at 0.5, 1 mm a pixel and 64 pixels, x = 0
  // gives −0.5 + 32 − 0.5 = 31.
  const double px = (x - camera.target[0]) / mmPerPixel + size.width / 2.0 - 0.5;
  // Not flipped, since world y and the image's rows both run upwards.
  const double py = (y - camera.target[1]) / mmPerPixel + size.height / 2.0 - 0.5;
  return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

}  // namespace cw::testing
