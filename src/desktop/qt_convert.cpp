// Path commands and colours to Qt.
#include "desktop/qt_convert.h"

#include <algorithm>

namespace cw::desktop {

// Converts scene paths and colours to Qt types. This form builds a path and drops its dots; the
// one below also hands the dots back, for the caller to draw.
QPainterPath toPainterPath(const ScenePath& path) {
  QPainterPath out;
  std::vector<QPointF> dots;
  toPainterPath(path, out, dots);
  return out;
}

void toPainterPath(const ScenePath& path, QPainterPath& out, std::vector<QPointF>& dots) {
  out.clear();
  dots.clear();
  Point cur;
  for (const ScenePath::Command& c : path.commands()) {
    switch (c.op) {
      case ScenePath::Op::Move:
        out.moveTo(c.p.x, c.p.y);
        break;
      case ScenePath::Op::Line:
        out.lineTo(c.p.x, c.p.y);
        break;
      case ScenePath::Op::Cubic:
        out.cubicTo(c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p.x, c.p.y);
        break;
      case ScenePath::Op::Arc:
        // QPainterPath has no arc command of this form, so the arc is added as cubics, starting
        // from the previous command's end point in cur.
        for (const Bezier& b : arcBeziers(cur, c.c1.x, c.c2.x != 0, c.c2.y != 0, c.p))
          out.cubicTo(b.p1.x, b.p1.y, b.p2.x, b.p2.y, b.p3.x, b.p3.y);
        break;
      case ScenePath::Op::Close:
        out.closeSubpath();
        break;
      case ScenePath::Op::Dot:
        out.moveTo(c.p.x, c.p.y);
        // A move alone leaves no mark, so the point is also recorded.
        dots.emplace_back(c.p.x, c.p.y);
        break;
    }
    cur = c.p;
  }
}

// Alpha is clamped after the multiplication: 0.8 with an extra 0.5 gives 0.4.
QColor toQColor(const Rgba& c, double extraAlpha) {
  QColor q;
  q.setRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.b, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.a * extraAlpha, 0.0, 1.0)));
  return q;
}

}  // namespace cw::desktop
