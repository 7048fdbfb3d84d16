// A stage and a 3D view that only remember what they were told, and a store on a manual
// platform, for the store and start-up tests.
#pragma once

#include <memory>

#include "core/app/store.h"
#include "core/platform/manual_platform.h"

namespace cw::testing {

class FakeStage : public StageViewport {
 public:
  PixelSize size{800, 600};
  Point c{0, 0};
  double k = 0.5;
  int fits = 0;
  int shows = 0;
  WorldRect lastRect;

  PixelSize sizePx() const override { return size; }
  Point center() const override { return c; }
  double mmPerPx() const override { return k; }
  void showWorldRect(const WorldRect& rect) override {
    ++shows;
    lastRect = rect;
    c = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    k = size.width > 0 ? rect.width / size.width : k;
  }
  // A fit lands somewhere no test chooses on purpose.
  void fitAll() override {
    ++fits;
    c = {1.25, -2.5};
    k = 0.0625;
  }
};

class FakeOrbit : public OrbitViewport {
 public:
  bool gpu = true;
  OrbitView cam;
  bool lastPerspective = false;
  int sets = 0;

  bool available() const override { return gpu; }
  OrbitView camera() const override { return cam; }
  void setCamera(const OrbitView& camera, bool perspective) override {
    cam = camera;
    lastPerspective = perspective;
    ++sets;
  }
};

// A started store on the default document with a stage attached.
struct StoreBench {
  ManualPlatform host;
  FakeStage stage;
  Store store{host.platform()};

  explicit StoreBench(bool started = true) {
    store.attachStage(&stage);
    store.setInitialDocument(createDocument());
    store.refresh();
    if (started) store.markStarted();
  }
  // Moves the clock (and runs due timers).
  void wait(double ms) { host.advance(ms); }
  int teeth(int id = 1) const { return store.doc().objects.at(id).gear().N; }
  void setTeeth(int n, int id = 1) {
    store.edit("f:" + std::to_string(id) + ":N",
               [&](Document& d) { d.objects.at(id).gear().N = n; });
  }
};

}  // namespace cw::testing
