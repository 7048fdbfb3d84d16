// The 2D scene: a first sync of a train, a re-sync after one edit, a display frame, and a
// stage zoom step with its grid.
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "core/views/stage_view.h"

namespace {

struct Solved {
  cw::Document doc = cw::bench::gearTrain(20);
  cw::GeometryCache cache;
  cw::Solution geo;
  cw::Kinematics kin;
  Solved() {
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
  cw::createStageTree(tree);
  cw::StageView stage(tree.root(), {});
  stage.setSize(1600, 1000);
  int i = 0;
  for (auto _ : state) stage.wheel((i++ % 40) < 20 ? 40 : -40, false, 300, 200);
}
BENCHMARK(stageWheelZoom)->Unit(benchmark::kMicrosecond);

}  // namespace
