// Cost of building ring gear outlines: an open ring and one shaped by the cutter simulation.
#include <benchmark/benchmark.h>

#include "core/common/math.h"
#include "core/geometry/rack_geometry.h"
#include "core/geometry/ring_geometry.h"

namespace cw {
namespace {

// The cutter list is taken by value so that it can be moved into the result; an empty list asks
// for a ring with no cutter.
RingParams ringParams(int N, double alphaDeg, std::vector<RingCutter> cutters) {
  RingParams p;
  p.N = N;
  p.m = 2;
  p.alpha = degrees(alphaDeg);
  p.rim = 3;
  p.tol = 0.002;
  p.cutters = std::move(cutters);
  return p;
}

void BM_DefaultRing(benchmark::State& state) {
  const RingParams p = ringParams(30, 20, {});
  for (auto _ : state) benchmark::DoNotOptimize(ringGeometry(p));
}
BENCHMARK(BM_DefaultRing)->Unit(benchmark::kMicrosecond);

void BM_PointedRing36Teeth35Deg(benchmark::State& state) {
  const RingParams p = ringParams(36, 35, {{15, 0}});
  for (auto _ : state) benchmark::DoNotOptimize(ringGeometry(p));
}
BENCHMARK(BM_PointedRing36Teeth35Deg)->Unit(benchmark::kMillisecond);

void BM_CutterEnvelopeOnly(benchmark::State& state) {
  for (auto _ : state) {
    // Tooth count, module, angle and cutter match those of the pointed ring above, so this time
    // can be set against that of the whole ring.
    benchmark::DoNotOptimize(cutterEnvelope(36, 2, degrees(35), 0, {{15, 0}}));
  }
}
BENCHMARK(BM_CutterEnvelopeOnly)->Unit(benchmark::kMillisecond);

void BM_RackTwentyTeeth(benchmark::State& state) {
  const RackGeometry g = rackGeometry(2, degrees(20), 3);
  // Only the outline call is timed, the rack being built beforehand. Teeth -10 to 9, both
  // included, make the twenty of the name.
  for (auto _ : state) benchmark::DoNotOptimize(g.outline(-10, 9));
}
BENCHMARK(BM_RackTwentyTeeth)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cw
