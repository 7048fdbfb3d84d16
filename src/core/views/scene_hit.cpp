// Hit tests on the scene tree.
#include "core/views/scene_hit.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

// Finds the front element under a point by walking the tree from the last child back, carrying the
// map from each node's coordinates to the root's. hitNode prunes hidden branches and follows uses
// into their symbols; shapeHit takes the point back into local coordinates and tests the shape
// there, with pixel sizes converted to local units. hitTest runs the walk twice, first for grips
// alone and then for everything painted. The ring helpers work on flattened paths, one for fills
// and one for strokes.
bool insideRings(const std::vector<std::vector<Point>>& rings, Point p, bool evenOdd) {
  int crossings = 0, winding = 0;
  for (const std::vector<Point>& ring : rings) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = ring[i], b = ring[(i + 1) % n];
      // One end counts as above and the other not, so a vertex level with p is not counted twice
      // and a horizontal edge never reaches the division below.
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) {
          ++crossings;
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  // Two nested rings turning the same way give 2 crossings and winding 2 at their centre: outside
  // by even-odd, inside by non-zero.
  return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

double segmentDistance(Point p, Point a, Point b) {
  const Point ab = b - a;
  const double l = dot(ab, ab);
  // Clamping keeps the nearest point on the segment; one of zero length is measured from `a`.
  const double t = l > 0 ? std::clamp(dot(p - a, ab) / l, 0.0, 1.0) : 0;
  return distance(p, a + ab * t);
}

bool nearRings(const std::vector<std::vector<Point>>& rings, Point p, double reach) {
  for (const std::vector<Point>& ring : rings) {
    if (ring.size() == 1 && distance(p, ring[0]) <= reach) return true;  // a dot
    // Unlike insideRings, the last point is not joined to the first: an open stroke has no closing
    // edge, and a closed path already ends at its start.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
      if (segmentDistance(p, ring[i], ring[i + 1]) <= reach) return true;
  }
  return false;
}

struct Search {
  const HitOptions& o;
  DisplaySwitches switches;
  bool markersOnly;
};

// Whether the shape is under the point, given the map from its coordinates to the root's.
bool shapeHit(const SceneNode& n, const Transform& m, Point p, const Search& s) {
  const PaintStyle& style = resolvedStyle(s.o.style.theme, n.role(), StyleVariant::Normal);
  if (!style.pointer || !style.drawn) return false;
  // With the animation running the grip is 0, so the marker pass finds nothing.
  const double grip = s.o.style.animationStopped ? style.gripPx : 0;
  if (s.markersOnly && !(grip > 0)) return false;
  // The point in the node's own coordinates; lengths there scale by the map's determinant.
  const double det = m.a * m.d - m.b * m.c;
  // A map that flattens the plane has no inverse to divide by.
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
  const Point rel{p.x - m.tx, p.y - m.ty};
  const Point local{(m.d * rel.x - m.b * rel.y) / det, (-m.c * rel.x + m.a * rel.y) / det};
  // The y flip makes the determinant negative, hence the absolute value: scale 4 flipped gives −16
  // and unit 4, so q = 0.5 makes a pixel 0.125 local units.
  const double unit = std::sqrt(std::fabs(det));  // root length of one local unit
  const double px = s.o.q / unit;                 // one screen pixel in local units
  const bool filled = style.fill.has_value() || n.fillRef();
  const bool stroked = style.stroke.has_value() || n.strokeRef();
  const double halfStroke = stroked ? (style.strokePx * px + style.strokeWorld / unit) / 2 : 0;
  const double gripReach = grip * px / 2;
  const double* v = n.shape();
  switch (n.kind()) {
    case NodeKind::Circle: {
      const double d = distance(local, {v[0], v[1]});
      const double r = v[2];
      if (s.markersOnly) return gripReach > 0 && d <= r + gripReach;
      // The grip covers the whole disc, so even an unfilled marker is caught at its centre.
      return (filled && d <= r) || std::fabs(d - r) <= std::max(halfStroke, gripReach) ||
             (gripReach > 0 && d <= r + gripReach);
    }
    case NodeKind::Rect:
      return !s.markersOnly && filled && local.x >= v[0] && local.x <= v[0] + v[2] &&
             local.y >= v[1] && local.y <= v[1] + v[3];
    case NodeKind::Path: {
      const ScenePath* path = n.path();
      if (s.markersOnly || !path || path->empty()) return false;
      const double reach = halfStroke > 0 ? halfStroke + px : 0;  // a pixel of slack
      // The bounds include Bézier control points, so they may be too wide for a curve but do not
      // cut it off.
      if (!path->bounds().grown(reach).contains(local)) return false;
      const auto& rings = path->flattened(px * 0.25);
      if (filled && insideRings(rings, local, style.evenOdd || n.evenOdd())) return true;
      return reach > 0 && nearRings(rings, local, reach);
    }
    default:
      return false;
  }
}

const SceneNode* hitNode(const SceneNode& n, const Transform& toParent, Point p, const Search& s,
                         bool related) {
  switch (n.kind()) {
    case NodeKind::Defs:
    case NodeKind::ClipPath:
    case NodeKind::Pattern:
    case NodeKind::LinearGradient:
    case NodeKind::Stop:
      return nullptr;
    default:
      break;
  }
  // Set at each object group and handed down, so the nodes inside follow their own object's state.
  if (n.role() == StyleRole::ObjectGroup) related = n.related();
  if (!shownBySwitches(n, s.switches, related)) return nullptr;
  const Transform m = n.transform().form == NodeTransform::Form::None
                          ? toParent
                          : toParent.after(n.transform().matrix);
  if (n.kind() == NodeKind::Use) {
    // The symbol drawn where the use stands; the use is what was hit, so that its object is
    // found through its own ancestors.
    const SceneNode* symbol = n.href();
    if (!symbol) return nullptr;
    // The use's x and y apply inside its own transform, so the order of the two matters.
    const Transform at = m.after(Transform::translation(n.shape()[0], n.shape()[1]));
    return hitNode(*symbol, at, p, s, related) ? &n : nullptr;
  }
  // Later children are painted over earlier ones, and children over their parent's own shape, so
  // the first hit is the front one.
  for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
    if (const SceneNode* hit = hitNode(**it, m, p, s, related)) return hit;
  return shapeHit(n, m, p, s) ? &n : nullptr;
}

}  // namespace

const SceneNode* hitTest(const SceneNode& root, Point viewPoint, const HitOptions& options) {
  const DisplaySwitches switches = options.hidden;
  if (const SceneNode* marker =
          hitNode(root, Transform{}, viewPoint, {options, switches, true}, false))
    return marker;
  return hitNode(root, Transform{}, viewPoint, {options, switches, false}, false);
}

const SceneNode* objectElement(const SceneNode* element) {
  for (const SceneNode* n = element; n; n = n->parent())
    if (n->dataId()) return n;
  return nullptr;
}

}  // namespace cw
