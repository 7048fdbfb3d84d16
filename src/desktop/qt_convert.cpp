// Path commands and colours to Qt.
#include "desktop/qt_convert.h"

#include <algorithm>

namespace cw::desktop {

QPainterPath toPainterPath(const std::vector<PathCommand>& commands) {
  QPainterPath path;
  for (const PathCommand& c : commands) {
    switch (c.op) {
      case 'M':
        path.moveTo(c.p.x, c.p.y);
        break;
      case 'L':
        path.lineTo(c.p.x, c.p.y);
        break;
      case 'C':
        path.cubicTo(c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p.x, c.p.y);
        break;
      case 'Z':
        path.closeSubpath();
        break;
      default:
        break;
    }
  }
  return path;
}

QColor toQColor(const Rgba& c, double extraAlpha) {
  QColor q;
  q.setRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.b, 0.0, 1.0)),
            static_cast<float>(std::clamp(c.a * extraAlpha, 0.0, 1.0)));
  return q;
}

}  // namespace cw::desktop
