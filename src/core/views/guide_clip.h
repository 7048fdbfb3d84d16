// Long dashed guides cut to what lies on screen: a guide circle of a large wheel seen close up
// costs the few arcs that cross the view, and its dashes start from a grid fixed to the circle,
// so they hold still while the view pans. Cut in screen space, written in the guide's own
// coordinates.
#pragma once

#include <vector>

#include "core/geometry/bezier.h"
#include "core/views/scene_path.h"

namespace cw {

// Screen pixels beyond the viewport on every side that a cut guide still covers.
inline constexpr double kGuideMarginPx = 24;
// Dashes start on a grid of this many screen pixels along the guide.
inline constexpr double kGuideDashGridPx = 180;

struct GuideViewport {
  double width = 0;
  double height = 0;
};

// The circle of radius `radius` about the guide's origin, `toScreen` the guide's map to
// screen pixels: the whole circle as four quarter arcs when it lies on screen, nothing when it
// lies off it, else the arcs over the screen, each starting on the dash grid. Replaces `out`'s
// content; a degenerate or non-finite map or a viewport under 2 × 2 px gives nothing.
void clipGuideCircle(double radius, const Transform& toScreen, GuideViewport viewport,
                     ScenePath& out);

// A polyline guide (a rack's line, a chain's pitch path) with its lengths measured once.
struct GuidePolyline {
  std::vector<Point> points;   // closed: the first point repeated at the end
  std::vector<double> length;  // from the first point, per point
  bool closed = false;
  double total() const { return length.empty() ? 0 : length.back(); }
};

GuidePolyline guidePolyline(std::vector<Point> points, bool closed);

// The runs of the polyline over the screen, each starting on the dash grid; a closed polyline
// crossing its first point on screen comes out as one run.
void clipGuidePolyline(const GuidePolyline& line, const Transform& toScreen, GuideViewport viewport,
                       ScenePath& out);

}  // namespace cw
