// Whole 3D frames on this machine's GPU driver, Mesa's software rasterizer (llvmpipe) where
// there is no GPU: the 20-gear layer at 1280 × 820, drawn and waited for. It puts a figure
// beside the 2D frame of the same train (desktop_frame_bench); our own share of the frame is
// view3d_bench's.
#include <benchmark/benchmark.h>

#include "bench_trains.h"
#include "core/platform/manual_platform.h"
#include "core/view3d/view3d.h"
#include "render_fixtures.h"

namespace cw {
namespace {

void BM_GpuFrame20GearsSoftware(benchmark::State& state) {
  testing::HeadlessGl& gl = testing::HeadlessGl::get();
  if (!gl.ok()) {
    state.SkipWithError(gl.problem().c_str());
    return;
  }
  gl.makeCurrent();
  testing::OffscreenSurface surface(gl, {1280, 820, 1, false});
  RendererOrError made = Renderer::create(gl.gl(), surface);
  if (!made.renderer) {
    state.SkipWithError(made.error.text().c_str());
    return;
  }
  ManualPlatform host;
  Store store{host.platform()};
  store.setInitialDocument(bench::gearChain(20, Connection::Mesh));
  store.refresh();
  {
    View3d view{store};
    view.attach(made.renderer.get());
    view.resize({1280, 820});
    store.attachView3d(&view);
    store.hooks().view3dEnter.push_back([&view] { view.enter(); });
    store.setViewMode(ViewMode::Solid);
    double now = 0;
    for (int i = 0; i < 3; ++i) view.frame(now += 1.0 / 60, 1.0 / 60);
    gl.finish();
    for (auto _ : state) {
      // The train turns: every frame moves every part.
      store.stepAnimation(1.0 / 60, now);
      view.frame(now += 1.0 / 60, 1.0 / 60);
      gl.finish();
    }
    state.counters["parts"] = static_cast<double>(view.parts().size());
    state.counters["triangles"] = 0;
    for (const MeshItem& m : view.lastFrame().meshes)
      state.counters["triangles"] += made.renderer->faceVertexCount(m.mesh) / 3;
    store.attachView3d(nullptr);
    view.attach(nullptr);
  }
}
BENCHMARK(BM_GpuFrame20GearsSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cw
