// What the 2D scene draws on and about each wheel (guide circles, tooth-0 marker, label,
// centre mark, hub), and where that comes from: a source the scene is given, so the wheel
// decorations module plugs in without the scene changing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/model/document.h"
#include "core/sim/solution.h"

namespace cw {

struct SceneGuide {
  std::string kind;  // "root", "base", "ref", "tip"
  double radius = 0;
};

struct SceneLabel {
  std::string text;
  double radius = 0;
  double size = 0;
};

struct SceneDecor {
  std::vector<SceneGuide> guides;
  Point marker;
  double markerRadius = 0;
  std::optional<SceneLabel> label;
  double mark = 0;  // half-length of the centre mark's cross
  double hub = 0;
};

// Decorations of each member ("body"; "ring", "sun", "planet"; "A", "B") of an object.
using SceneDecorSource = std::function<std::map<std::string, SceneDecor>(
    const TrainObject& object, const ObjectGeometry& geometry, UnitSystem units)>;

// Guides, markers and centre marks of gears and internal gears from their radii, without
// labels: what the scene draws when it is given no other source.
std::map<std::string, SceneDecor> radiiDecor(const TrainObject& object,
                                             const ObjectGeometry& geometry, UnitSystem units);

}  // namespace cw
