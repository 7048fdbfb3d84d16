// Cost of a planetary set from cold: sun, planet, the ring shaped by its planet as cutter.
#include <benchmark/benchmark.h>

#include "core/common/math.h"
#include "core/geometry/involute.h"
#include "core/geometry/planetary_geometry.h"

namespace cw {
namespace {

void BM_DefaultPlanetarySet(benchmark::State& state) {
  PlanetaryParams p;
  p.sunN = 12;
  p.planetN = 9;
  p.ringN = 30;
  p.n = 3;
  p.m = 2;
  p.alpha = degrees(20);
  p.xs = noUndercutShift(12, p.alpha);
  p.xp = noUndercutShift(9, p.alpha);
  p.tol = 0.002;
  p.rim = 3;
  for (auto _ : state) benchmark::DoNotOptimize(planetarySetGeometry(p));
}
BENCHMARK(BM_DefaultPlanetarySet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cw
