// The stage grid's spacing and pattern.
#include "core/views/grid_pattern.h"

#include <cmath>

#include "core/views/path_data.h"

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
  pattern.setAttr("patternUnits", "userSpaceOnUse");
  pattern.setAttr("width", preciseNumber(g));
  pattern.setAttr("height", preciseNumber(g));
  {
    SceneNode& major = pattern.append(NodeKind::Path);
    major.setClass("g-major", true);
    major.setAttr("d", "M0,0H" + preciseNumber(g) + "M0,0V" + preciseNumber(g));
  }
  const int n = s.subdivisions;
  for (int i = 1; i < n; ++i) {
    const std::string v = preciseNumber(i * g / n);
    SceneNode& path = pattern.append(NodeKind::Path);
    path.setClass(2 * i == n ? "g-mid" : "g-minor", true);
    path.setAttr("d", "M0," + v + "H" + preciseNumber(g) + "M" + v + ",0V" + preciseNumber(g));
  }
}

}  // namespace cw
