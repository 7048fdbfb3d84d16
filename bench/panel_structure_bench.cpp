// The side panel's structure key, worked out on every render.
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include "core/panel/structure_key.h"

namespace {

// Times the key on a 20-gear train, either with a newly added child of the captured type selected
// or with no selection. The document is built and edited before the timed loop, so only the key's
// own cost counts.
void structureKeyOf(benchmark::State& state, cw::ObjectType type) {
  cw::Document doc = cw::bench::gearTrain(20);
  // Object 5 must accept the child, since the returned id is dereferenced directly.
  const int id = *cw::addChildObject(doc, 5, type);
  doc.selectedId = id;
  for (auto _ : state) benchmark::DoNotOptimize(cw::structureKey(doc, cw::ViewMode::Flat));
}
BENCHMARK_CAPTURE(structureKeyOf, gear, cw::ObjectType::Gear);
BENCHMARK_CAPTURE(structureKeyOf, planetary, cw::ObjectType::Planetary);
BENCHMARK_CAPTURE(structureKeyOf, chain, cw::ObjectType::Chain);

void structureKeyNothingSelected(benchmark::State& state) {
  cw::Document doc = cw::bench::gearTrain(20);
  doc.selectedId.reset();
  for (auto _ : state) benchmark::DoNotOptimize(cw::structureKey(doc, cw::ViewMode::Flat));
}
BENCHMARK(structureKeyNothingSelected);

}  // namespace
