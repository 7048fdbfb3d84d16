// Feeds arbitrary document text through normalisation, solveGeometry and solveKinematics:
// every number of the result is finite and every outline loop closed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/geometry/geometry_cache.h"
#include "core/sim/kinematics.h"
#include "core/sim/report.h"
#include "core/sim/solve_geometry.h"

#include "fuzz_checks.h"
#include "fuzz_document.h"

namespace {

using namespace cw;

using cw::fuzz::check;
using cw::fuzz::checkFinite;
void checkFinite(const DriveForm& f) {
  checkFinite(f.c);
  // Coefficients may overflow for a train geared up past the double range; the value the
  // animation draws never does.
  checkFinite(formValue(f, {0.5, -3.0, 100.0}));
}

// Each loop joins end to start, and the last Bézier ends where the first begins.
void checkLoops(const Outline& o, double scale) {
  check(o.types.size() == o.outline.size());
  const double gap = 1e-6 * std::max(1.0, scale);
  for (std::size_t l = 0; l < o.loops.size(); ++l) {
    check(o.loops[l].begin < o.loops[l].end && o.loops[l].end <= o.outline.size());
    const std::span<const Bezier> loop = o.loop(l);
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Bezier& b = loop[i];
      for (Point p : {b.p0, b.p1, b.p2, b.p3}) checkFinite(p);
      const Point next = loop[(i + 1) % loop.size()].p0;
      check(std::hypot(b.p3.x - next.x, b.p3.y - next.y) <= gap);
    }
  }
}

void checkGeometry(const ObjectGeometry& g) {
  for (double v : {g.r, g.ra, g.rf, g.rb, g.rOut, g.pitch, g.length}) checkFinite(v);
  if (g.gear) checkLoops(*g.gear, g.gear->ra);
  if (g.ring) checkLoops(*g.ring, g.ring->rOut);
  if (g.rack) {
    const RackOutline piece = g.rack->outline(-2, 2);
    Outline loop;
    loop.outline = piece.segs;
    loop.types.resize(loop.outline.size());
    loop.loops = {{0, loop.outline.size()}};
    checkLoops(loop, g.rack->p);
  }
}

// A number in the report is finite or null (an rpm that overflowed), never NaN.
void checkReport(const Json& value) {
  if (value.is_number_float()) checkFinite(value.get<double>());
  if (value.is_structured())
    for (const Json& v : value) checkReport(v);
}

// A link gives all its tooth forces or none of them.
void checkToothForces(const Json& report) {
  for (const auto& [id, object] : report["objects"].items()) {
    if (!object.contains("loads")) continue;
    for (const Json& link : object["loads"]["links"]) {
      const bool given = link.contains("Ft");
      for (const char* key : {"Ft", "Fr", "Fa", "Fn"}) check(link.contains(key) == given);
    }
  }
}

bool hasFinding(const Solution& geo, int id, FindingKind kind) {
  const auto found = geo.findings.find(id);
  if (found == geo.findings.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [kind](const Finding& f) { return f.kind == kind; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Document> doc = fuzz::documentOf(data, size);
  if (!doc) return 0;
  GeometryCache cache;
  const Solution geo = solveGeometry(*doc, cache);
  for (const auto& [id, g] : geo.objects) checkGeometry(g);
  for (const auto& [child, pair] : geo.pairs) {
    for (double v : {pair.a, pair.lag, pair.tipReduction}) checkFinite(v);
    check(std::isfinite(pair.contactRatio) && pair.contactRatio >= 0);
    // Shifts too negative for any working pressure angle leave the pair none, and say so.
    if (hasFinding(geo, child, FindingKind::ShiftsTooNegative)) {
      check(std::isnan(pair.alphaW));
    } else {
      checkFinite(pair.alphaW);
    }
  }
  const Kinematics kin = solveKinematics(*doc, geo);
  for (const auto& [id, object] : doc->objects) {
    const ObjectState* s = kin.find(id);
    if (!s) continue;
    checkFinite(s->x);
    checkFinite(s->y);
    checkFinite(s->rot);
    if (s->travel) checkFinite(*s->travel);
    for (const auto* form : {&s->sun, &s->carrier, &s->ring, &s->A, &s->B})
      if (*form) checkFinite(**form);
  }
  const Json report = solutionReport(*doc, geo, kin);
  checkReport(report);
  checkToothForces(report);
  return 0;
}
