// The SVG writer: every fitted curve as the cubic it is, straight pieces as lines.
#include <algorithm>
#include <limits>

#include "core/common/numbers.h"
#include "core/io/export_text.h"

namespace cw {
namespace {

std::string n5(double x) { return formatFixed(x, 5); }

// Escapes what could end an attribute value or start markup; the id is already made safe,
// this keeps the writer sound for any text it is handed.
std::string attr(std::string_view s) {
  std::string out;
  for (const char ch : s) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

struct Frame {
  double a = 0;  // left edge, world x
  double c = 0;  // top edge, world y
  double u = 1;  // file units per millimetre

  std::string point(Point p) const { return n5((p.x - a) * u) + " " + n5((c - p.y) * u); }
};

}  // namespace

std::string svgText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  const bool inches = options.unitSystem == UnitSystem::Imperial;
  const double u = inches ? 1 / 25.4 : 1;
  const char* unit = inches ? "in" : "mm";

  constexpr double inf = std::numeric_limits<double>::infinity();
  double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
  for (const ExportPart& part : parts) {
    if (!part.world) continue;
    for (const auto& loop : *part.world)
      for (const Bezier& b : loop)
        for (const Point& p : {b.p0, b.p1, b.p2, b.p3}) {
          xMin = std::min(xMin, p.x);
          xMax = std::max(xMax, p.x);
          yMin = std::min(yMin, p.y);
          yMax = std::max(yMax, p.y);
        }
  }
  if (!(xMin <= xMax)) xMin = xMax = yMin = yMax = 0;
  const Frame f{xMin - 5, yMax + 5, u};
  const std::string width = n5((xMax - xMin + 10) * u);
  const std::string height = n5((yMax - yMin + 10) * u);
  const std::string w = n5(0.1 * u);

  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<!-- Generator: Cogwright 3 -->\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + unit +
         "\" height=\"" + height + unit + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";

  out += "<g id=\"parts\" fill=\"none\" stroke=\"#000\" stroke-width=\"" + w + "\">\n";
  for (const ExportPart& part : parts) {
    std::string d;
    if (part.world)
      for (const auto& loop : *part.world) {
        if (loop.empty()) continue;
        d += "M" + f.point(loop.front().p0);
        for (const Bezier& b : loop) {
          if (isStraight(b))
            d += "L" + f.point(b.p3);
          else
            d += "C" + f.point(b.p1) + " " + f.point(b.p2) + " " + f.point(b.p3);
        }
        d += "Z";
      }
    out += "<path id=\"" + attr(safeName(part.name)) + "\" d=\"" + d + "\"/>\n";
  }
  out += "</g>\n";

  if (options.marks) {
    out += "<g id=\"center-marks\" fill=\"none\" stroke=\"#c00\" stroke-width=\"" + w + "\">\n";
    for (const ExportPart& part : parts)
      for (const ExportSegment& s : part.marks)
        out += "<path d=\"M" + f.point(s.a) + "L" + f.point(s.b) + "\"/>\n";
    out += "</g>\n";
  }

  if (options.labels) {
    out += "<g id=\"labels\" fill=\"none\" stroke=\"#06c\" stroke-width=\"" + w +
           "\" stroke-linecap=\"square\">\n";
    for (const ExportPart& part : parts) {
      if (part.labels.empty()) continue;
      std::string d;
      for (const auto& stroke : part.labels)
        for (std::size_t i = 0; i < stroke.size(); ++i)
          d += (i == 0 ? "M" : "L") + f.point(stroke[i]);
      out += "<path d=\"" + d + "\"/>\n";
    }
    out += "</g>\n";
  }

  if (options.guides) {
    const std::string dash = n5(1 * u);
    out += "<g id=\"guides\" fill=\"none\" stroke=\"#888\" stroke-width=\"" + w +
           "\" stroke-dasharray=\"" + dash + " " + dash + "\">\n";
    for (const ExportPart& part : parts)
      for (const ExportCircle& g : part.guides)
        out += "<circle cx=\"" + n5((g.x - f.a) * u) + "\" cy=\"" + n5((f.c - g.y) * u) +
               "\" r=\"" + n5(g.r * u) + "\"/>\n";
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace cw
