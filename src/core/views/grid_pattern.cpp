// The stage grid's spacing and pattern.
#include "core/views/grid_pattern.h"

#include <cmath>
#include <memory>

namespace cw {

GridSpacing gridSpacing(double q, UnitSystem units) {
  GridSpacing s;
  const bool metric = units == UnitSystem::Metric;
  double g = metric ? 10 : 25.4;
  if (!(q > 0) || !std::isfinite(q)) q = 1;
  // The loops end on their own for any finite q; the caps only guard against a q the stage
  // would never hand over.
  for (int i = 0; i < 4000 && g / q < 10; ++i) g *= metric ? 10 : 12;
  for (int i = 0; i < 4000 && g / q > 480 && g > 0.0001; ++i) g /= metric ? 10 : 2;
  s.major = g;
  s.subdivisions = g / q > 40 ? (metric ? 10 : 8) : 4;
  return s;
}

void buildGridPattern(SceneNode& pattern, const GridSpacing& s) {
  pattern.clearChildren();
  const double g = s.major;
  pattern.setShape(g, g);
  {
    SceneNode& major = pattern.append(NodeKind::Path);
    major.setRole(StyleRole::GridMajor);
    auto path = std::make_shared<ScenePath>();
    path->moveTo({0, 0});
    path->lineTo({g, 0});
    path->moveTo({0, 0});
    path->lineTo({0, g});
    major.setPath(std::move(path));
  }
  const int n = s.subdivisions;
  for (int i = 1; i < n; ++i) {
    const double v = i * g / n;
    SceneNode& line = pattern.append(NodeKind::Path);
    line.setRole(2 * i == n ? StyleRole::GridMid : StyleRole::GridMinor);
    auto path = std::make_shared<ScenePath>();
    path->moveTo({0, v});
    path->lineTo({g, v});
    path->moveTo({v, 0});
    path->lineTo({v, g});
    line.setPath(std::move(path));
  }
}

}  // namespace cw
