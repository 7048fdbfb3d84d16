// A display frame of a default chain set and a default belt set in the 2D scene: both wheels
// turned, 38 links and 62 belt teeth (each in its edge and body copy) moved along the path,
// with the allocations a frame makes counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/geometry/geometry_cache.h"
#include "core/model/train_edit.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"

#include "count_allocations.h"

namespace {

// A chain set on the driver's axle and a belt set on the chain's secondary axle.
struct WheelSets {
  cw::Document doc = cw::createDocument();
  cw::GeometryCache cache;
  cw::Solution geo;
  cw::Kinematics kin;
  WheelSets() {
    const int chain = *cw::addChildObject(doc, 1, cw::ObjectType::Chain);
    cw::setConnection(doc, chain, cw::Connection::Axle);
    const int belt = *cw::addChildObject(doc, chain, cw::ObjectType::Belt);
    cw::setConnection(doc, belt, cw::Connection::Axle);
    geo = cw::solveGeometry(doc, cache);
    kin = cw::solveKinematics(doc, geo);
  }
};

void sceneFrameChainAndBelt(benchmark::State& state) {
  WheelSets s;
  cw::SceneTree tree;
  cw::Scene2D scene(cw::createStageTree(tree));
  scene.sync(s.doc, s.geo, s.kin, {});
  std::vector<double> thetas{0};
  scene.frame(s.doc, s.geo, s.kin, thetas, {}, 0.25);
  const long long before = allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    thetas[0] += 0.01;  // every frame moves every link and tooth
    scene.frame(s.doc, s.geo, s.kin, thetas, {}, 0.25);
    ++frames;
  }
  state.counters["allocationsPerFrame"] =
      frames ? double(allocations.load() - before) / double(frames) : 0.0;
}
BENCHMARK(sceneFrameChainAndBelt)->Unit(benchmark::kMicrosecond);

}  // namespace
