// The dimensions of the selection: its centre distances, and the text every dimension writes.
#include <cmath>

#include "core/common/math.h"
#include "core/editor/format.h"
#include "core/views/scene_parts.h"
#include "core/views/stroke_font.h"

namespace cw {

// The stroke-font text of a dimension at `p` along direction `theta`, lifted `offsetPx` screen
// pixels across it, never upside down; appended to `out` as polylines.
void appendDimensionText(ScenePath& out, const std::string& text, Point p, double theta,
                         double offsetPx, double q) {
  double t = wrapAngle(theta);
  // Only the cosine and sine of t are used, so it may pass π: 3π/4 becomes 7π/4, the same line
  // read at −45°. The lift turns with it and so stays on the side where y grows.
  if (t > kPi / 2 || t < -kPi / 2) t += kPi;
  const double k = 1.7 * q;
  const TextLayout layout = layoutText(text, 2);
  // Half the scaled width comes off each x, which centres the text on `p`.
  const double half = layout.width * k / 2;
  const double c = std::cos(t), s = std::sin(t);
  for (const Stroke& stroke : layout.strokes) {
    for (std::size_t i = 0; i < stroke.size(); ++i) {
      const double x = stroke[i].x * k - half;
      const double y = stroke[i].y * k + offsetPx * q;
      const Point at{p.x + c * x - s * y, p.y + s * x + c * y};
      i == 0 ? out.moveTo(at) : out.lineTo(at);
    }
  }
}

void drawCentreDistances(SceneNode& group, const std::vector<DimensionLine>& lines, double q,
                         UnitSystem units) {
  const std::size_t want = 2 * lines.size();
  bool fits = group.children().size() == want;
  // Count alone is not enough: paths of other roles would be drawn in the wrong style, so those
  // are rebuilt too.
  for (std::size_t i = 0; fits && i < want; ++i)
    fits =
        group.children()[i]->role() == (i % 2 == 0 ? StyleRole::DimConnection : StyleRole::DimText);
  if (!fits) {
    group.clearChildren();
    for (std::size_t i = 0; i < want; ++i)
      group.append(NodeKind::Path)
          .setRole(i % 2 == 0 ? StyleRole::DimConnection : StyleRole::DimText);
  }
  UnitContext context;
  context.unitSystem = units;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DimensionLine& l = lines[i];
    ScenePath& line = group.children()[2 * i]->editPath();
    // A reused path still holds the last frame's commands.
    line.clear();
    line.moveTo(l.from);
    line.lineTo(l.to);
    ScenePath& text = group.children()[2 * i + 1]->editPath();
    text.clear();
    // Centres (0, 0) and (30, 40) give length 50, written about (15, 20) at 53.13°. With the ends
    // swapped the angle is −126.87°, which appendDimensionText turns back to 53.13°.
    const double length = distance(l.from, l.to);
    appendDimensionText(text, formatQuantity(length, Quantity::Length, context, 3),
                        (l.from + l.to) * 0.5, std::atan2(l.to.y - l.from.y, l.to.x - l.from.x), 16,
                        q);
  }
}

}  // namespace cw
