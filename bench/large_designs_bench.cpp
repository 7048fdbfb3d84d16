// Designs at the document's limits: the DXF of 1,000 distinct 400-tooth gears, the SVG of
// 1,000 planetary sets and the report of a document with 64 drives. Each reports the file's
// size and the process's peak resident size; run one at a time (--benchmark_filter) so that
// the peak is that benchmark's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "core/app/info_report.h"
#include "core/geometry/geometry_cache.h"
#include "core/io/export_file.h"
#include "core/model/drives.h"
#include "core/model/train_edit.h"
#include "core/sim/kinematics.h"
#include "core/sim/solve_geometry.h"

namespace {

// Counts what an export writes and drops it, as a file on a fast disk would take it.
class CountingSink final : public cw::ByteSink {
 public:
  void write(std::string_view bytes) override { count += bytes.size(); }
  std::size_t count = 0;
};

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// `count` objects of `type`, each on the axle of the one before; `shape` makes each distinct
// so that no geometry is shared.
template <typename Shape>
cw::Document axleTrain(int count, cw::ObjectType type, const Shape& shape) {
  cw::Document doc = cw::createDocument();
  doc.objects.at(1) = cw::createObject(type, 1);
  shape(doc.objects.at(1), 1);
  int parent = 1;
  for (int i = 2; i <= count; ++i) {
    const int id = *cw::addChildObject(doc, parent, type);
    cw::setConnection(doc, id, cw::Connection::Axle);
    shape(doc.objects.at(id), i);
    parent = id;
  }
  return doc;
}

cw::Document distinctGears() {
  return axleTrain(1000, cw::ObjectType::Gear, [](cw::TrainObject& o, int i) {
    o.gear().N = 400;
    o.gear().module = 1 + i * 0.001;
  });
}

cw::Document planetarySets() {
  return axleTrain(1000, cw::ObjectType::Planetary,
                   [](cw::TrainObject& o, int i) { o.planetary().module = 1 + i * 0.001; });
}

// Every set after the first takes a second input on its carrier, up to the 64 drives a
// document may hold.
cw::Document sixtyFourDrives() {
  cw::Document doc = axleTrain(1000, cw::ObjectType::Planetary, [](cw::TrainObject& o, int i) {
    cw::PlanetaryRecord& p = o.planetary();
    p.sunN = 30;
    p.planetN = 30;
    p.ringN = 90;
    p.planets = 12;
    if (i > 1 && i <= 64) {
      p.roles.sun = cw::Role::Input;
      p.roles.carrier = cw::Role::Input2;
      p.roles.ring = cw::Role::Output;
    }
  });
  cw::syncDrives(doc);
  return doc;
}

void exportOf(benchmark::State& state, const cw::Document& doc, cw::ExportFormat format) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    cw::GeometryCache cache;
    const cw::Solution geo = cw::solveGeometry(doc, cache);
    const cw::Kinematics kin = cw::solveKinematics(doc, geo);
    const cw::ExportSource source{&doc, &geo, &kin, std::vector<double>(doc.drives.size(), 0)};
    const cw::ExportOutcome out =
        cw::exportDocument(source, format, cw::ExportScope::All, cw::exportOptions(doc.settings));
    if (!out.file) {
      state.SkipWithError("the export was refused");
      return;
    }
    CountingSink sink;
    out.file->write(sink);
    bytes = sink.count;
  }
  state.counters["MB written"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak MB"] = peakMegabytes();
}

void dxfOf1000DistinctGears(benchmark::State& state) {
  exportOf(state, distinctGears(), cw::ExportFormat::Dxf);
}
BENCHMARK(dxfOf1000DistinctGears)->Unit(benchmark::kSecond)->Iterations(1);

void svgOf1000PlanetarySets(benchmark::State& state) {
  exportOf(state, planetarySets(), cw::ExportFormat::Svg);
}
BENCHMARK(svgOf1000PlanetarySets)->Unit(benchmark::kSecond)->Iterations(1);

void infoOf64Drives(benchmark::State& state) {
  const cw::Document doc = sixtyFourDrives();
  std::size_t drives = 0;
  for (auto _ : state) {
    cw::GeometryCache cache;
    const cw::Solution geo = cw::solveGeometry(doc, cache);
    const cw::Kinematics kin = cw::solveKinematics(doc, geo);
    const auto report = cw::infoReport(doc, geo, kin);
    benchmark::DoNotOptimize(&report);
    drives = doc.drives.size();
  }
  state.counters["drives"] = static_cast<double>(drives);
  state.counters["peak MB"] = peakMegabytes();
}
BENCHMARK(infoOf64Drives)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
