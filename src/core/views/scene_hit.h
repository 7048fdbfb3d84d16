// Hit tests on the scene tree: the element under a point, as a painter would find it.
#pragma once

#include <string_view>

#include "core/geometry/bezier.h"
#include "core/views/scene_tree.h"
#include "core/views/theme_styles.h"

namespace cw {

struct HitOptions {
  double q = 1;                // world length of one screen pixel
  DisplaySwitches hidden = 0;  // the display switches that are off
  StyleState style;
};

// `viewPoint` is in the coordinates of `root` (the svg's view box: y down). A tooth-0 marker
// within its grip wins first, so a drag can start on it wherever other drawings cross it;
// otherwise the topmost painted element: filled shapes inside (even-odd where the style says
// so), strokes within half their width and a pixel. Hidden elements and those that ignore the
// pointer are skipped. Null when nothing is hit. Paths are tested against their cached
// flattened outlines after a bounding-box reject.
const SceneNode* hitTest(const SceneNode& root, Point viewPoint, const HitOptions& options);

// The nearest enclosing element with a "data-id" (the element itself included).
const SceneNode* objectElement(const SceneNode* element);

}  // namespace cw
