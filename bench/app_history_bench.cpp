// The store's undo history on a large train: an edit that records a step, and an undo and
// redo of it (each restores a whole document and refreshes).
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include "core/app/store.h"
#include "core/platform/manual_platform.h"

namespace {

struct StoreOnTrain {
  cw::ManualPlatform host;
  cw::Store store{host.platform()};
  explicit StoreOnTrain(int gears) {
    store.setInitialDocument(cw::bench::gearTrain(gears));
    store.refresh();
  }
};

// A turn of one gear records a step each time (its key is empty, so edits never merge).
void editRecordsStep(benchmark::State& state) {
  StoreOnTrain s(static_cast<int>(state.range(0)));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    s.store.edit("", [flip](cw::Document& d) { d.objects.at(2).angle = flip ? 0.5 : 0.25; });
  }
}
BENCHMARK(editRecordsStep)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void undoThenRedo(benchmark::State& state) {
  StoreOnTrain s(static_cast<int>(state.range(0)));
  s.store.edit("", [](cw::Document& d) { d.objects.at(2).gear().N += 1; });
  for (auto _ : state) {
    s.store.undo();
    s.store.redo();
  }
}
BENCHMARK(undoThenRedo)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
