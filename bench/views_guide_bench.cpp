// Cutting guides to the screen: a 20 m guide circle seen at 820 px/mm, its rim across the view
// (the case the cut exists for), and a closed pitch path of 2,000 points crossing its start.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/views/guide_clip.h"

namespace {

cw::Transform view(double pxPerMm, cw::Point centre, cw::GuideViewport v) {
  cw::Transform t;
  t.a = pxPerMm;
  t.d = -pxPerMm;
  t.tx = v.width / 2 - pxPerMm * centre.x;
  t.ty = v.height / 2 + pxPerMm * centre.y;
  return t;
}

void BM_ClipHugeGuideCircle(benchmark::State& state) {
  const cw::GuideViewport v{1280, 820};
  const cw::Transform t = view(820, {20000, 0.5}, v);
  cw::ScenePath out;
  for (auto _ : state) {
    cw::clipGuideCircle(20000, t, v, out);
    benchmark::DoNotOptimize(out.commands().data());
  }
  state.counters["commands"] = static_cast<double>(out.commands().size());
}
BENCHMARK(BM_ClipHugeGuideCircle)->Unit(benchmark::kMicrosecond);

void BM_ClipClosedPitchPath(benchmark::State& state) {
  const cw::GuideViewport v{1280, 820};
  std::vector<cw::Point> points;
  for (int k = 0; k < 2000; ++k) {
    const double a = 2 * cw::kPi * k / 2000;
    points.push_back({300 * std::cos(a), 120 * std::sin(a)});
  }
  const cw::GuidePolyline line = cw::guidePolyline(std::move(points), true);
  const cw::Transform t = view(4, {300, 0}, v);
  cw::ScenePath out;
  for (auto _ : state) {
    cw::clipGuidePolyline(line, t, v, out);
    benchmark::DoNotOptimize(out.commands().data());
  }
  state.counters["commands"] = static_cast<double>(out.commands().size());
}
BENCHMARK(BM_ClipClosedPitchPath)->Unit(benchmark::kMicrosecond);

}  // namespace
