// Per-frame cost of lost motion (solve the play, then walk with it) and of the loads, for a
// 200-object train with backlash on every gear.
#include <benchmark/benchmark.h>

#include "bench_trains.h"
#include "core/geometry/geometry_cache.h"
#include "core/sim/forces.h"
#include "core/sim/lost_motion.h"
#include "core/sim/solve_geometry.h"

namespace cw {
namespace {

// Both benchmarks use one train, whose geometry is solved once before timing. The first carries
// state between frames: slack is solved from the previous walk and memory, then its takes and
// phases feed the next walk. The second repeats the force computation on one fixed walk.
Document playTrain() {
  Document doc = bench::gearTrain(200);
  for (auto& [id, obj] : doc.objects) obj.gear().backlash = 0.1;
  return doc;
}

void BM_SolveSlackAndWalk(benchmark::State& state) {
  const Document doc = playTrain();
  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  KinematicsOptions options;
  Kinematics kin = solveKinematics(doc, geo, options);
  LostMotionMemory memory;
  SlackInput input{{0.0}, std::nullopt, std::nullopt};
  for (auto _ : state) {
    // Moves on before each solve (0.01, 0.02, ...), so no frame repeats the last input.
    input.thetas[0] += 0.01;
    Slack slack = solveSlack(doc, kin, memory, input);
    memory = std::move(slack.memory);
    // Runs before the phase is moved out, because walkTakes is handed the whole slack.
    options.takes = walkTakes(slack);
    options.phases = std::move(slack.phase);
    kin = solveKinematics(doc, geo, options);
    benchmark::DoNotOptimize(kin);
  }
}
BENCHMARK(BM_SolveSlackAndWalk)->Unit(benchmark::kMicrosecond);

void BM_ComputeForces(benchmark::State& state) {
  const Document doc = playTrain();
  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  const Kinematics kin = solveKinematics(doc, geo);
  for (auto _ : state) benchmark::DoNotOptimize(computeForces(doc, geo, kin));
}
BENCHMARK(BM_ComputeForces)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cw
