// What the file writers share: walks over parts, extents, size estimates.
#include "core/io/export_text.h"

#include <algorithm>
#include <cmath>

namespace cw {

// The first point sets all four limits. Starting from the zero defaults instead would pull the
// origin into the box: a lone point (5, 7) would give xMin = 0.
void Extents::add(Point p) {
  if (!any) {
    xMin = xMax = p.x;
    yMin = yMax = p.y;
    any = true;
    return;
  }
  xMin = std::min(xMin, p.x);
  xMax = std::max(xMax, p.x);
  yMin = std::min(yMin, p.y);
  yMax = std::max(yMax, p.y);
}

void Extents::add(const std::vector<std::vector<Bezier>>& loops) {
  // A Bézier curve stays within the hull of its control points, so the box always holds the curve
  // but can be larger than it.
  for (const auto& loop : loops)
    for (const Bezier& b : loop)
      for (const Point& p : {b.p0, b.p1, b.p2, b.p3}) add(p);
}

double Extents::magnitude() const {
  if (!any) return 0;
  return std::max({std::fabs(xMin), std::fabs(xMax), std::fabs(yMin), std::fabs(yMax)});
}

PartWalk walkOver(const std::vector<ExportPart>& parts) {
  return [&parts](const std::function<void(const ExportPart&)>& visit) {
    for (const ExportPart& part : parts) visit(part);
  };
}

std::string writtenText(PartsWriter& writer, const std::vector<ExportPart>& parts) {
  const PartWalk walk = walkOver(parts);
  // Has to precede write, which relies on what the plan gathered.
  writer.plan(walk);
  StringSink sink;
  writer.write(walk, sink);
  // A member is not moved implicitly on return; without the move the whole text would be copied.
  return std::move(sink.text);
}

std::string svgText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  return writtenText(*svgWriter(options), parts);
}

std::string dxfText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  return writtenText(*dxfWriter(options), parts);
}

std::uint64_t numberWidth(double magnitude, int decimals) {
  std::uint64_t digits = 1;
  // The cap ends the loop for infinity, which no division shrinks. For 250 with 3 decimals: 3
  // digits, so 1 + 3 + 1 + 3 + 1 = 9.
  for (double m = std::fabs(magnitude); m >= 10 && digits < 400; m /= 10) ++digits;
  // sign, integer digits, decimal mark, decimals, separator
  return 1 + digits + 1 + static_cast<std::uint64_t>(std::max(decimals, 0)) + 1;
}

}  // namespace cw
