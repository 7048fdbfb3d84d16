// Solving and walking trains: a cold solve, a warm re-solve after one edit, a walk.
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include <string>

#include "core/geometry/geometry_cache.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace {

void solveCold(benchmark::State& state) {
  const cw::Document doc = cw::bench::gearTrain(20);
  for (auto _ : state) {
    cw::GeometryCache cache;
    benchmark::DoNotOptimize(cw::solveGeometry(doc, cache));
  }
}
BENCHMARK(solveCold)->Unit(benchmark::kMicrosecond);

// One gear's teeth change back and forth, so each iteration rebuilds that gear and its
// mesh neighbours and reuses the other records.
void solveWarmAfterTeethEdit(benchmark::State& state) {
  cw::Document doc = cw::bench::gearTrain(20);
  cw::GeometryCache cache;
  cw::solveGeometry(doc, cache);
  int& teeth = doc.objects.at(10).gear().N;
  const int original = teeth;
  for (auto _ : state) {
    teeth = teeth == original ? original + 1 : original;
    benchmark::DoNotOptimize(cw::solveGeometry(doc, cache));
  }
}
BENCHMARK(solveWarmAfterTeethEdit)->Unit(benchmark::kMicrosecond);

void solveWarmAfterNameEdit(benchmark::State& state) {
  cw::Document doc = cw::bench::gearTrain(20);
  cw::GeometryCache cache;
  cw::solveGeometry(doc, cache);
  for (auto _ : state) {
    std::string& name = doc.objects.at(10).name;
    if (name.empty())
      name.push_back('x');
    else
      name.clear();
    benchmark::DoNotOptimize(cw::solveGeometry(doc, cache));
  }
}
BENCHMARK(solveWarmAfterNameEdit)->Unit(benchmark::kMicrosecond);

void walk200(benchmark::State& state) {
  const cw::Document doc = cw::bench::gearTrain(200);
  cw::GeometryCache cache;
  const cw::Solution geo = cw::solveGeometry(doc, cache);
  for (auto _ : state) benchmark::DoNotOptimize(cw::solveKinematics(doc, geo));
}
BENCHMARK(walk200)->Unit(benchmark::kMicrosecond);

}  // namespace
