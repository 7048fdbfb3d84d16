// The 3D view's own CPU work, on a backend that prepares the vertex data a GPU upload would
// take and draws nothing: entering 3D to the first frame, a steady frame of a 20-gear layer
// (with the allocations it makes), picking among 100 parts, and the first frame of large
// layers. The GPU's share is measured beside it by render_frame_bench.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_trains.h"
#include "core/platform/manual_platform.h"
#include "core/view3d/view3d.h"
#include "count_allocations.h"

namespace cw {
namespace {

class PreparingBackend final : public RenderBackend {
 public:
  std::size_t floats = 0;
  MeshHandle upload(const SolidMesh& mesh) override {
    floats += faceVertices(mesh).size() + lineVertices(mesh).size();
    return {next_++};
  }
  DecorHandle uploadDecor(const DecorGeometry& decor) override {
    floats += decorTriangleVertices(decor).size() + decorLineVertices(decor).size();
    return {next_++};
  }
  void dispose(MeshHandle) override {}
  void dispose(DecorHandle) override {}
  FrameSize render(const RenderFrame& frame) override {
    benchmark::DoNotOptimize(frame.meshes.data());
    return {};
  }

 private:
  std::uint32_t next_ = 1;
};

struct Bench3d {
  ManualPlatform host;
  Store store{host.platform()};
  PreparingBackend backend;
  View3d view{store};

  explicit Bench3d(Document doc) {
    store.setInitialDocument(std::move(doc));
    store.refresh();
    store.freeze();
    view.attach(&backend);
    view.resize({1280, 820});
    store.attachView3d(&view);
    store.hooks().view3d.push_back([this](SyncCause) { view.sync(); });
    store.hooks().view3dEnter.push_back([this] { view.enter(); });
  }
};

Document ringDocument() {
  Document doc = createDocument();
  doc.objects.at(1).params = createObject(ObjectType::Internal, 1).params;
  doc.objects.at(1).internal().N = 400;
  return doc;
}

Document longBeltDocument() {
  Document doc = createDocument();
  doc.objects.at(1).params = createObject(ObjectType::Belt, 1).params;
  doc.objects.at(1).belt().distanceTarget = 2000;
  return doc;
}

void BM_Enter3dToFirstFrame(benchmark::State& state, Document (*make)()) {
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<Bench3d>(make());
    state.ResumeTiming();
    b->store.setViewMode(ViewMode::Solid);
    b->view.frame(0, 0);
    state.PauseTiming();
    state.counters["parts"] = static_cast<double>(b->view.parts().size());
    state.counters["resident_mb"] = static_cast<double>(residentKb()) / 1024;
    b.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_Enter3dToFirstFrame, default_document, [] {
  return createDocument();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Enter3dToFirstFrame, ring_400_teeth, ringDocument)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Enter3dToFirstFrame, belt_2000_mm, longBeltDocument)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Enter3dToFirstFrame, gears_100_one_layer, [] {
  return bench::gearChain(100, Connection::Mesh);
})->Unit(benchmark::kMillisecond);

// Camera, cache look-ups and the frame's draw list, at rest: what every frame costs.
void BM_Steady3dFrame20Gears(benchmark::State& state) {
  Bench3d b(bench::gearChain(20, Connection::Mesh));
  b.store.setViewMode(ViewMode::Solid);
  double now = 0;
  for (int i = 0; i < 3; ++i) b.view.frame(now += 1.0 / 60, 1.0 / 60);
  long long before = allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    b.view.frame(now += 1.0 / 60, 1.0 / 60);
    ++frames;
  }
  state.counters["parts"] = static_cast<double>(b.view.parts().size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Steady3dFrame20Gears)->Unit(benchmark::kMicrosecond);

void BM_Pick100Parts(benchmark::State& state) {
  Bench3d b(bench::gearChain(100, Connection::Mesh));
  b.store.setViewMode(ViewMode::Solid);
  b.view.frame(0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(b.view.partAt(640, 410));
  state.counters["parts"] = static_cast<double>(b.view.parts().size());
}
BENCHMARK(BM_Pick100Parts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cw
