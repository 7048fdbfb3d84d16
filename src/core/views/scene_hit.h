// Hit tests on the scene tree: the topmost painted element under a point, as a painter
// would find it.
#pragma once

#include <string_view>

#include "core/geometry/bezier.h"
#include "core/views/scene_tree.h"
#include "core/views/theme_styles.h"

namespace cw {

struct HitOptions {
  double q = 1;                  // world length of one screen pixel
  std::string_view rootClasses;  // display switches
  StyleState style;
};

// `viewPoint` is in the coordinates of `root` (the svg's view box: y down). Filled shapes
// are hit inside (even-odd where the style says so), strokes within half their width,
// tooth-0 markers within their grip; hidden elements and those that ignore the pointer are
// skipped. Null when nothing is hit.
const SceneNode* hitTest(const SceneNode& root, Point viewPoint, const HitOptions& options);

// The nearest enclosing element with a "data-id" (the element itself included).
const SceneNode* objectElement(const SceneNode* element);

}  // namespace cw
