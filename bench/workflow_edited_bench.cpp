// The edited check the title and every close ask for: the document against its saved design.
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include "core/workflow/edited_state.h"

namespace {

void editedCheck(benchmark::State& state) {
  const cw::Document saved = cw::bench::gearTrain(static_cast<int>(state.range(0)));
  const std::uint64_t savedHash = cw::documentHash(saved);
  cw::Document doc = saved;
  doc.settings.view.grid = !doc.settings.view.grid;
  for (auto _ : state) benchmark::DoNotOptimize(cw::documentHash(doc) != savedHash);
}
BENCHMARK(editedCheck)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
