// The 2D scene: a first sync of a train, a re-sync after one edit, a display frame, and a
// stage zoom step with its grid.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_trains.h"

#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_hit.h"
#include "core/views/stage_view.h"

namespace {

struct Solved {
  cw::Document doc;
  cw::GeometryCache cache;
  cw::Solution geo;
  cw::Kinematics kin;
  explicit Solved(int gears = 20) : doc(cw::bench::gearTrain(gears)) {
    geo = cw::solveGeometry(doc, cache);
    kin = cw::solveKinematics(doc, geo);
  }
};

void sceneFirstSync(benchmark::State& state) {
  Solved s;
  for (auto _ : state) {
    cw::SceneTree tree;
    cw::Scene2D scene(cw::createStageTree(tree));
    scene.sync(s.doc, s.geo, s.kin, {});
    benchmark::DoNotOptimize(tree.root().children().size());
  }
}
BENCHMARK(sceneFirstSync)->Unit(benchmark::kMillisecond);

// One gear's teeth change back and forth: only that drawing is rebuilt.
void sceneResyncOneEdit(benchmark::State& state) {
  Solved s;
  cw::SceneTree tree;
  cw::Scene2D scene(cw::createStageTree(tree));
  scene.sync(s.doc, s.geo, s.kin, {});
  int flip = 0;
  for (auto _ : state) {
    s.doc.objects.at(5).gear().N = (flip++ % 2) ? 30 : 31;
    s.geo = cw::solveGeometry(s.doc, s.cache);
    s.kin = cw::solveKinematics(s.doc, s.geo);
    scene.sync(s.doc, s.geo, s.kin, {});
  }
}
BENCHMARK(sceneResyncOneEdit)->Unit(benchmark::kMillisecond);

void sceneFrame(benchmark::State& state) {
  Solved s;
  cw::SceneTree tree;
  cw::Scene2D scene(cw::createStageTree(tree));
  scene.sync(s.doc, s.geo, s.kin, {});
  std::vector<double> thetas = {0};
  for (auto _ : state) {
    thetas[0] += 0.01;
    scene.frame(s.doc, s.geo, s.kin, thetas, {}, 0.25);
  }
}
BENCHMARK(sceneFrame)->Unit(benchmark::kMicrosecond);

void stageWheelZoom(benchmark::State& state) {
  cw::SceneTree tree;
  cw::StageView stage(cw::createStageTree(tree), {});
  stage.setSize(1600, 1000);
  int i = 0;
  for (auto _ : state) stage.wheel((i++ % 40) < 20 ? 40 : -40, false, 300, 200);
}
BENCHMARK(stageWheelZoom)->Unit(benchmark::kMicrosecond);

// The hit test a pointer move over the stage makes: 100 gears fitted on a 1280 × 820 stage,
// the pointer at points spread over it (bodies, gaps between them, empty stage).
void sceneHoverHitTrain100(benchmark::State& state) {
  Solved s(100);
  cw::SceneTree tree;
  const cw::SceneHost host = cw::createStageTree(tree);
  cw::Scene2D scene(host);
  scene.sync(s.doc, s.geo, s.kin, {});
  scene.frame(s.doc, s.geo, s.kin, {0.3}, {}, 1);
  cw::StageView stage(host, {});
  stage.setSize(1280, 820);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const auto& [id, st] : s.kin.states) {
    x0 = std::min(x0, st.x - 40);
    x1 = std::max(x1, st.x + 40);
    y0 = std::min(y0, st.y - 40);
    y1 = std::max(y1, st.y + 40);
  }
  stage.setView({x0, y0, x1, y1}, false);
  cw::HitOptions options;
  options.q = stage.pxPerUnit();
  std::vector<cw::Point> points;
  for (int i = 0; i < 97; ++i) {
    const cw::ViewBox& b = stage.viewBox();
    points.push_back({b.x + b.w * ((i * 37) % 97) / 97.0, b.y + b.h * ((i * 61) % 97) / 97.0});
  }
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += cw::hitTest(tree.root(), points[i++ % points.size()], options) != nullptr;
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(sceneHoverHitTrain100)->Unit(benchmark::kMicrosecond);

}  // namespace
