// Exports and the document file: SVG and DXF of a 20-gear train (parts and text), and
// reading and writing a 200-object document.
#include <benchmark/benchmark.h>

#include "bench_trains.h"

#include <string>

#include "core/geometry/geometry_cache.h"
#include "core/io/document_file.h"
#include "core/io/export_parts.h"
#include "core/io/export_text.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace {

// Keeps a document together with its solution, so that the benchmarks time the export and not the
// solving.
struct Solved {
  cw::Document doc;
  cw::GeometryCache cache;
  cw::Solution geo;
  cw::Kinematics kin;
  explicit Solved(cw::Document d) : doc(std::move(d)) {
    // Geometry comes first because the kinematics are solved from it.
    geo = cw::solveGeometry(doc, cache);
    kin = cw::solveKinematics(doc, geo);
  }
  cw::ExportSource source() const {
    // The source points into this object, which must therefore outlive it. The vector holds one
    // value of 0.3 for each drive of the document.
    return {&doc, &geo, &kin, std::vector<double>(doc.drives.size(), 0.3)};
  }
};

void svgOf20Gears(benchmark::State& state) {
  const Solved train(cw::bench::gearTrain(20));
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Collecting the parts is inside the loop, so the figure covers parts and text together.
    const auto parts = cw::exportParts(train.source(), cw::ExportWhich::all());
    const std::string text = cw::svgText(parts, {});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(svgOf20Gears)->Unit(benchmark::kMillisecond);

void dxfOf20Gears(benchmark::State& state) {
  const Solved train(cw::bench::gearTrain(20));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto parts = cw::exportParts(train.source(), cw::ExportWhich::all());
    const std::string text = cw::dxfText(parts, {});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(dxfOf20Gears)->Unit(benchmark::kMillisecond);

void readAndWrite200Objects(benchmark::State& state) {
  cw::Document doc = cw::bench::gearTrain(200);
  // Gives each object its own name, such as "Gear 7", so the file carries text as well as numbers.
  for (auto& [id, o] : doc.objects) o.name = "Gear " + std::to_string(id);
  const std::string text = cw::documentText(doc);
  for (auto _ : state) {
    const auto read = cw::readDocumentText(text);
    // Writes the document just read, not the one built above, so a pass is a full round trip.
    benchmark::DoNotOptimize(cw::documentText(read->document).data());
  }
  // This is the size of the text read in each pass, fixed before the loop.
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(readAndWrite200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
