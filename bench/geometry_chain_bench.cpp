// Cost of a chain set and a belt set from cold (both wheels, the snapped distance and the
// path) and of placing every link or belt tooth along the path for one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/geometry/belt_geometry.h"
#include "core/geometry/chain_geometry.h"
#include "core/geometry/chain_path.h"

namespace cw {
namespace {

// Each link's first pin and its heading at a chain travel of s0 pitches.
void placeAlong(const ChainPath& path, int count, double s0, std::vector<Transform>& out) {
  // Clearing keeps the vector's capacity, so a caller that passes the same vector each frame pays
  // for its storage only on the first call.
  out.clear();
  for (int i = 0; i < count; ++i) {
    // Positions are counted in pitches, so link i runs from s0 + i to s0 + i + 1: at s0 = 0.25,
    // link 2 lies between 2.25 and 3.25. The last link ends at s0 + count, so the path is also
    // asked for positions past count.
    const PathPoint a = path.pos(s0 + i), b = path.pos(s0 + i + 1);
    // The heading is the chord between the two pins, not the path's tangent, so on a curve the far
    // end still lands on the next pin. The division needs the two points to be distinct.
    const Point u = (b.at - a.at) * (1 / distance(a.at, b.at));
    // The unit vector's components serve as cosine and sine, so no angle is computed: a heading of
    // (0, 1) gives 0, -1, 1, 0, a quarter turn.
    out.push_back({u.x, -u.y, u.y, u.x, a.at.x, a.at.y});
  }
}

void BM_DefaultChainSetFromCold(benchmark::State& state) {
  const ChainSpec& c = chainForKey("04C");
  std::vector<Transform> links;
  for (auto _ : state) {
    const SprocketGeometry a = sprocketGeometry(18, c.p, c.d1);
    const SprocketGeometry b = sprocketGeometry(12, c.p, c.d1);
    const SnappedDistance s = snapDistance(a.R, b.R, 18, 12, c.p, 70, true);
    // The path takes the snapped distance s.d, not the 70 asked for, because s.count, used for the
    // placing below, belongs to that distance.
    const ChainPath path = chainPath(a.R, b.R, 18, 12, c.p, s.d);
    const std::vector<Bezier> outer = linkPlate(c.p, c.hOuter, kOuterPlateWaist);
    const std::vector<Bezier> inner = linkPlate(c.p, c.hInner, kInnerPlateWaist);
    placeAlong(path, s.count, 0.25, links);
    benchmark::DoNotOptimize(links.data());
    benchmark::DoNotOptimize(outer.data());
    benchmark::DoNotOptimize(inner.data());
  }
}
BENCHMARK(BM_DefaultChainSetFromCold)->Unit(benchmark::kMicrosecond);

void BM_DefaultBeltSetFromCold(benchmark::State& state) {
  const BeltSpec& belt = beltForKey("HTD5M");
  std::vector<Transform> teeth;
  for (auto _ : state) {
    // One call yields both the path and the tooth count, which the chain benchmark gathers from
    // separate sprocket, distance and path calls.
    const BeltDrive drive = beltDrive(belt, 20, 32, 0, 0, 90);
    const std::vector<Bezier> tooth = beltTooth(belt);
    placeAlong(drive.path, drive.count, 0.25, teeth);
    benchmark::DoNotOptimize(teeth.data());
    benchmark::DoNotOptimize(tooth.data());
  }
}
BENCHMARK(BM_DefaultBeltSetFromCold)->Unit(benchmark::kMicrosecond);

void BM_PlaceChainLinksOneFrame(benchmark::State& state) {
  const ChainSpec& c = chainForKey("04C");
  const double RA = sprocketGeometry(18, c.p, c.d1).R, RB = sprocketGeometry(12, c.p, c.d1).R;
  const SnappedDistance s = snapDistance(RA, RB, 18, 12, c.p, 70, true);
  // Wheels, distance and path are made before the loop, so only the placing is timed.
  const ChainPath path = chainPath(RA, RB, 18, 12, c.p, s.d);
  std::vector<Transform> links;
  double s0 = 0;
  for (auto _ : state) {
    placeAlong(path, s.count, s0, links);
    // The travel grows without wrapping, so every frame asks for new positions; after 100 frames
    // it stands at 1.3 pitches.
    s0 += 0.013;
    benchmark::DoNotOptimize(links.data());
  }
}
BENCHMARK(BM_PlaceChainLinksOneFrame)->Unit(benchmark::kMicrosecond);

void BM_PlaceBeltTeethOneFrame(benchmark::State& state) {
  const BeltDrive drive = beltDrive(beltForKey("HTD5M"), 20, 32, 0, 0, 90);
  std::vector<Transform> teeth;
  double s0 = 0;
  for (auto _ : state) {
    placeAlong(drive.path, drive.count, s0, teeth);
    s0 += 0.013;
    benchmark::DoNotOptimize(teeth.data());
  }
}
BENCHMARK(BM_PlaceBeltTeethOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cw
