// Solids for printing: the STL of the default gear at the default precision, of a 20°
// helical 30-tooth gear at 5 µm and of the default planetary set, from the solved document's
// parts to the file's bytes; the triangle estimate of a gear far too large to build.
#include <benchmark/benchmark.h>

#include <string>

#include "core/geometry/geometry_cache.h"
#include "core/io/export_file.h"
#include "core/io/part_solid.h"
#include "core/model/train_edit.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace {

struct Solved {
  cw::Document doc;
  cw::GeometryCache cache;
  cw::Solution geo;
  cw::Kinematics kin;
  explicit Solved(cw::Document d) : doc(std::move(d)) {
    doc.selectedId = doc.rootId;
    geo = cw::solveGeometry(doc, cache);
    kin = cw::solveKinematics(doc, geo);
  }
  cw::ExportSource source() const {
    return {&doc, &geo, &kin, std::vector<double>(doc.drives.size(), 0.0)};
  }
};

void stlOf(benchmark::State& state, const Solved& train) {
  const cw::ExportOptions options = cw::exportOptions(train.doc.settings);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto parts = cw::exportParts(train.source(), cw::ExportWhich::selected());
    const std::string data = cw::stlData(parts, options);
    bytes = data.size();
    benchmark::DoNotOptimize(data.data());
  }
  state.counters["triangles"] = static_cast<double>((bytes - 84) / 50);
}

void stlOfDefaultGear(benchmark::State& state) {
  const Solved train(cw::createDocument());
  stlOf(state, train);
}
BENCHMARK(stlOfDefaultGear)->Unit(benchmark::kMillisecond);

void stlOfHelical30TeethAt5Micrometres(benchmark::State& state) {
  cw::Document doc = cw::createDocument();
  cw::TrainObject& gear = doc.objects.at(doc.rootId);
  gear.gear().N = 30;
  gear.helix().form = cw::HelixForm::Helical;
  gear.helix().angle = cw::degrees(20);
  doc.settings.curveTolerance = 0.005;
  const Solved train(doc);
  stlOf(state, train);
}
BENCHMARK(stlOfHelical30TeethAt5Micrometres)->Unit(benchmark::kMillisecond);

// The default planetary set as the driver: sun, three planets and the ring, five solids.
void stlOfDefaultPlanetarySet(benchmark::State& state) {
  cw::Document doc = cw::createDocument();
  if (!cw::changeObjectType(doc, doc.rootId, cw::ObjectType::Planetary).ok) {
    state.SkipWithError("the driver cannot become a planetary set");
    return;
  }
  const Solved train(doc);
  stlOf(state, train);
}
BENCHMARK(stlOfDefaultPlanetarySet)->Unit(benchmark::kMillisecond);

// What an export asks before it builds: the triangle count of a 400-tooth herringbone gear of
// module 100, a metre wide, at 0.1 µm (tens of millions of triangles), without building it.
void triangleEstimateOfLargeHerringbone(benchmark::State& state) {
  cw::Document doc = cw::createDocument();
  cw::GearRecord& gear = doc.objects.at(doc.rootId).gear();
  gear.N = 400;
  gear.module = 100;
  gear.thickness = 1000;
  gear.helix.form = cw::HelixForm::Herringbone;
  const Solved train(doc);
  const auto parts = cw::exportParts(train.source(), cw::ExportWhich::selected());
  std::size_t count = 0;
  for (auto _ : state) {
    count = cw::estimateTriangles(parts.at(0), 0.0001);
    benchmark::DoNotOptimize(count);
  }
  state.counters["triangles"] = static_cast<double>(count);
}
BENCHMARK(triangleEstimateOfLargeHerringbone)->Unit(benchmark::kMillisecond);

}  // namespace
