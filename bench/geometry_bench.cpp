// Cost of building gear outlines and flattening them.
#include <benchmark/benchmark.h>

#include "core/common/math.h"
#include "core/geometry/flatten.h"
#include "core/geometry/gear_geometry.h"

namespace cw {
namespace {

void BM_DefaultGear(benchmark::State& state) {
  const GearParams p{15, 2, degrees(20), 0, 0, 0, 0.002};
  // The result goes to DoNotOptimize because nothing else reads it; without that the compiler
  // could drop the build being timed.
  for (auto _ : state) benchmark::DoNotOptimize(gearGeometry(p));
}
BENCHMARK(BM_DefaultGear);

void BM_Gear400Teeth(benchmark::State& state) {
  const GearParams p{400, 1, degrees(20), 0, 0, 0, 0.002};
  for (auto _ : state) benchmark::DoNotOptimize(gearGeometry(p));
}
BENCHMARK(BM_Gear400Teeth);

void BM_FlattenDefaultGear(benchmark::State& state) {
  // Built once ahead of the loop, so the timing covers the flattening alone and each pass reads
  // the same outline.
  const GearGeometry g = gearGeometry({15, 2, degrees(20), 0, 0, 0, 0.002});
  for (auto _ : state) benchmark::DoNotOptimize(flattenBeziers(g.outline, 0.0005));
}
BENCHMARK(BM_FlattenDefaultGear);

}  // namespace
}  // namespace cw
