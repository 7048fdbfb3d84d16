// The edited check the title and every close ask for: the document against its saved design,
// and the hash of a design the session file keeps (worked out on every open and save).
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include "core/workflow/edited_state.h"

namespace {

void editedCheck(benchmark::State& state) {
  const cw::Document saved = cw::bench::gearTrain(static_cast<int>(state.range(0)));
  const cw::Document savedDesign = cw::designPart(saved);
  cw::Document doc = saved;
  doc.settings.view.grid = !doc.settings.view.grid;
  for (auto _ : state) benchmark::DoNotOptimize(cw::designPart(doc) != savedDesign);
}
BENCHMARK(editedCheck)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void designHash(benchmark::State& state) {
  const cw::Document doc = cw::bench::gearTrain(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(cw::documentHash(doc));
}
BENCHMARK(designHash)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
