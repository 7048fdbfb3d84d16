// Decorations the scene can draw from a wheel's radii alone.
#include "core/views/scene_decor.h"

#include <algorithm>
#include <cmath>

namespace cw {

// Derives the guide circles, tooth-0 marker and centre mark of external and internal gears from
// their radii, filed under "body"; other object types, or a missing gear or ring record, give an
// empty map.
std::map<std::string, SceneDecor> radiiDecor(const TrainObject& object, const ObjectGeometry& g,
                                             UnitSystem) {
  std::map<std::string, SceneDecor> out;
  const double m = object.module().value_or(0);
  if (object.is(ObjectType::Gear) && g.gear) {
    SceneDecor d;
    d.guides = {{"root", g.rf}, {"base", g.rb}, {"ref", g.r}, {"tip", g.ra}};
    d.marker = {g.r, 0};
    d.markerRadius = 0.39 * m;
    d.mark = std::clamp(0.12 * g.r, 1.6, 4.0);
    out["body"] = d;
  } else if (object.is(ObjectType::Internal) && g.ring) {
    SceneDecor d;
    d.guides = {{"root", g.rf}, {"base", g.rb}, {"ref", g.r}, {"tip", g.ra}};
    // At least 1, so the division holds. The marker sits at angle π/N, midway between tip and
    // root: 4.5° for N = 40.
    const double n = std::max(1, g.ring->N);
    const double a = kPi / n;
    const double rm = (g.ra + g.rf) / 2;
    d.marker = {rm * std::cos(a), rm * std::sin(a)};
    d.markerRadius = 0.39 * m;
    d.mark = std::clamp(0.12 * g.r, 1.6, 4.0);
    out["body"] = d;
  }
  return out;
}

}  // namespace cw
