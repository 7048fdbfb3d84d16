// Hit tests on the scene tree.
#include "core/views/scene_hit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/views/path_data.h"

namespace cw {

namespace {

double numberOf(const SceneNode& n, std::string_view name) {
  const std::string* v = n.attr(name);
  return v ? std::strtod(v->c_str(), nullptr) : 0;
}

bool insideEvenOdd(const std::vector<std::vector<Point>>& rings, Point p, bool evenOdd) {
  int crossings = 0, winding = 0;
  for (const std::vector<Point>& ring : rings) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = ring[i], b = ring[(i + 1) % n];
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) {
          ++crossings;
          winding += b.y > a.y ? 1 : -1;
        }
      }
    }
  }
  return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

double segmentDistance(Point p, Point a, Point b) {
  const Point ab = b - a;
  const double l = dot(ab, ab);
  const double t = l > 0 ? std::clamp(dot(p - a, ab) / l, 0.0, 1.0) : 0;
  return distance(p, a + ab * t);
}

// The point in the node's coordinates and the scale from them to the root's.
const SceneNode* hitNode(const SceneNode& n, const Transform& toNodeParent, Point p,
                         const HitOptions& o) {
  if (n.kind() == NodeKind::Defs || n.kind() == NodeKind::ClipPath ||
      n.kind() == NodeKind::Pattern || n.kind() == NodeKind::LinearGradient)
    return nullptr;
  if (!isDisplayed(n, o.rootClasses)) return nullptr;
  Transform m = toNodeParent;
  if (const std::string* t = n.attr("transform")) m = m.after(parseTransform(*t));
  for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
    if (const SceneNode* hit = hitNode(**it, m, p, o)) return hit;
  if (n.kind() != NodeKind::Path && n.kind() != NodeKind::Circle && n.kind() != NodeKind::Rect)
    return nullptr;
  const PaintStyle s = paintStyle(n, o.style);
  if (!s.pointer || !s.drawn) return nullptr;
  // The point in the node's own coordinates; lengths there scale by the map's determinant.
  const double det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return nullptr;
  const Point rel{p.x - m.tx, p.y - m.ty};
  const Point local{(m.d * rel.x - m.b * rel.y) / det, (-m.c * rel.x + m.a * rel.y) / det};
  const double unit = std::sqrt(std::fabs(det));  // root length of one local unit
  const double px = o.q / unit;                   // one screen pixel in local units
  const bool filled = s.fill.has_value() || !s.fillRef.empty();
  const double halfStroke =
      (s.stroke || !s.strokeRef.empty()) ? (s.strokePx * px + s.strokeWorld / unit) / 2 : 0;
  const double grip = s.gripPx * px / 2;
  if (n.kind() == NodeKind::Circle) {
    const double d = distance(local, {numberOf(n, "cx"), numberOf(n, "cy")});
    const double r = numberOf(n, "r");
    if ((filled && d <= r) || std::fabs(d - r) <= std::max(halfStroke, grip) ||
        (grip > 0 && d <= r + grip))
      return &n;
    return nullptr;
  }
  if (n.kind() == NodeKind::Rect) {
    const double x = numberOf(n, "x"), y = numberOf(n, "y");
    const bool in = local.x >= x && local.x <= x + numberOf(n, "width") && local.y >= y &&
                    local.y <= y + numberOf(n, "height");
    return filled && in ? &n : nullptr;
  }
  const std::vector<std::vector<Point>> rings = flattenPathData(n.attrOr("d"), px * 0.25);
  if (filled && insideEvenOdd(rings, local, s.evenOdd)) return &n;
  if (halfStroke > 0) {
    const double reach = halfStroke + px;  // a pixel of slack for thin lines
    for (const std::vector<Point>& ring : rings)
      for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        if (segmentDistance(local, ring[i], ring[i + 1]) <= reach) return &n;
  }
  return nullptr;
}

}  // namespace

const SceneNode* hitTest(const SceneNode& root, Point viewPoint, const HitOptions& options) {
  return hitNode(root, Transform{}, viewPoint, options);
}

const SceneNode* objectElement(const SceneNode* element) {
  for (const SceneNode* n = element; n; n = n->parent())
    if (n->attr("data-id")) return n;
  return nullptr;
}

}  // namespace cw
