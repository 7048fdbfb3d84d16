// Path commands to QPainterPath.
#include "desktop/qt_paths.h"

namespace cw::desktop {

// Replays path commands in order into a painter path, passing coordinates on unchanged; a command
// letter other than M, L, C or Z is skipped without an error.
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

}  // namespace cw::desktop
