// The SVG writer: every fitted curve as the cubic it is, straight pieces as lines.
#include <algorithm>

#include "core/common/numbers.h"
#include "core/io/export_text.h"

namespace cw {
namespace {

// Writes the parts as SVG paths, with centre marks, labels and guide circles in groups of their
// own when the options ask for them. plan() must run before write() and over the same parts: its
// walk gathers the extents from which write() takes the page size and the origin, and it estimates
// the file size on the way. Frame turns world millimetres with y upwards into file units with y
// downwards.
std::string n5(double x) { return formatFixed(x, 5); }

// Escapes what could end an attribute value or start markup; the id is already made safe,
// this keeps the writer sound for any text it is handed.
std::string attr(std::string_view s) {
  // Quotes are escaped because the attributes stand in double quotes; an apostrophe can pass. "&"
  // must be escaped as well, or a literal "&lt;" in the text would be read back as "<".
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

// With a = -5, c = 25 and u = 1 the world point (0, 20) lands at (5, 5): y is measured down from
// the top edge.
struct Frame {
  double a = 0;  // left edge, world x
  double c = 0;  // top edge, world y
  double u = 1;  // file units per millimetre

  void point(SinkWriter& out, Point p) const {
    out << n5((p.x - a) * u) << ' ' << n5((c - p.y) * u);
  }
};

void pathData(SinkWriter& out, const Frame& f, const std::vector<std::vector<Bezier>>& loops) {
  for (const auto& loop : loops) {
    // An empty loop has no front() to start from.
    if (loop.empty()) continue;
    out << 'M';
    f.point(out, loop.front().p0);
    // Only the end of each curve is written, so each must begin where the one before it ended; p0
    // is used for the first alone.
    for (const Bezier& b : loop) {
      if (isStraight(b)) {
        out << 'L';
        f.point(out, b.p3);
      } else {
        out << 'C';
        f.point(out, b.p1);
        out << ' ';
        f.point(out, b.p2);
        out << ' ';
        f.point(out, b.p3);
      }
    }
    // Joins the last point to the first, so the loop is closed even if rounding left them apart.
    out << 'Z';
  }
}

class SvgWriter final : public PartsWriter {
 public:
  explicit SvgWriter(const ExportOptions& options) : options_(options) {}

  ExportPlan plan(const PartWalk& parts) override {
    std::size_t count = 0;
    // Starts afresh, so that a second plan() does not keep the bounds of the first.
    extents_ = {};
    // `fixed` counts characters of markup, `coordinates` counts numbers, whose width is known only
    // once the extents are.
    std::uint64_t fixed = 600, coordinates = 0;
    parts([&](const ExportPart& part) {
      ++count;
      fixed += 24 + part.name.size();
      if (part.world) {
        extents_.add(*part.world);
        for (const auto& loop : *part.world) {
          fixed += 2;
          // The point after "M"; the two characters above are "M" and "Z". A loop of three lines
          // and one cubic adds 6 to `fixed` and 2 + 3·2 + 6 = 14 coordinates.
          coordinates += 2;
          for (const Bezier& b : loop) {
            fixed += 1;
            coordinates += isStraight(b) ? 2 : 6;
          }
        }
      }
      if (options_.marks) {
        fixed += 16 * part.marks.size();
        coordinates += 4 * part.marks.size();
      }
      if (options_.labels) {
        fixed += 16;
        for (const auto& stroke : part.labels) {
          fixed += stroke.size();
          coordinates += 2 * stroke.size();
        }
      }
      if (options_.guides) {
        fixed += 32 * part.guides.size();
        coordinates += 3 * part.guides.size();
      }
    });
    const double size = std::max(extents_.xMax - extents_.xMin, extents_.yMax - extents_.yMin);
    // Each number is taken to be as wide as one at the far edge of the page, whose longer side
    // includes 5 mm of margin at both ends.
    return {count, fixed + coordinates * numberWidth((size + 10) * unit(), 5)};
  }

  void write(const PartWalk& parts, ByteSink& sink) const override {
    const double u = unit();
    const char* unitName = options_.unitSystem == UnitSystem::Imperial ? "in" : "mm";
    // The origin lies 5 mm outside the top left corner of the outlines; the page's width and
    // height add the same margin on both sides.
    const Frame f{extents_.xMin - 5, extents_.yMax + 5, u};
    const std::string width = n5((extents_.xMax - extents_.xMin + 10) * u);
    const std::string height = n5((extents_.yMax - extents_.yMin + 10) * u);
    // Lines are 0.1 mm wide in either unit system: 0.00394 in inches.
    const std::string w = n5(0.1 * u);

    SinkWriter out(sink);
    // The size and the viewBox carry the same numbers, which makes one user unit exactly one
    // millimetre or inch.
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<!-- Generator: Cogwright 3 -->\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width << unitName
        << "\" height=\"" << height << unitName << "\" viewBox=\"0 0 " << width << " " << height
        << "\">\n";

    // Marks and guides are a few numbers per part, kept from the first walk; labels can be
    // long and take a walk of their own.
    std::vector<ExportSegment> marks;
    std::vector<ExportCircle> guides;
    out << "<g id=\"parts\" fill=\"none\" stroke=\"#000\" stroke-width=\"" << w << "\">\n";
    parts([&](const ExportPart& part) {
      out << "<path id=\"" << attr(safeName(part.name)) << "\" d=\"";
      // A part without outlines still gets its path and id, with empty data.
      if (part.world) pathData(out, f, *part.world);
      out << "\"/>\n";
      if (options_.marks) marks.insert(marks.end(), part.marks.begin(), part.marks.end());
      if (options_.guides) guides.insert(guides.end(), part.guides.begin(), part.guides.end());
    });
    out << "</g>\n";

    if (options_.marks) {
      out << "<g id=\"center-marks\" fill=\"none\" stroke=\"#c00\" stroke-width=\"" << w << "\">\n";
      for (const ExportSegment& s : marks) {
        out << "<path d=\"M";
        f.point(out, s.a);
        out << 'L';
        f.point(out, s.b);
        out << "\"/>\n";
      }
      out << "</g>\n";
    }

    if (options_.labels) {
      out << "<g id=\"labels\" fill=\"none\" stroke=\"#06c\" stroke-width=\"" << w
          << "\" stroke-linecap=\"square\">\n";
      parts([&](const ExportPart& part) {
        // Without this a part that has no labels would leave an empty path.
        if (part.labels.empty()) return;
        out << "<path d=\"";
        for (const auto& stroke : part.labels)
          for (std::size_t i = 0; i < stroke.size(); ++i) {
            // Each stroke starts with its own "M", which lifts the pen between strokes; an empty
            // stroke writes nothing.
            out << (i == 0 ? 'M' : 'L');
            f.point(out, stroke[i]);
          }
        out << "\"/>\n";
      });
      out << "</g>\n";
    }

    if (options_.guides) {
      const std::string dash = n5(1 * u);
      out << "<g id=\"guides\" fill=\"none\" stroke=\"#888\" stroke-width=\"" << w
          << "\" stroke-dasharray=\"" << dash << " " << dash << "\">\n";
      // The centre is shifted and flipped as in Frame::point, while the radius is a length and is
      // only scaled.
      for (const ExportCircle& g : guides)
        out << "<circle cx=\"" << n5((g.x - f.a) * u) << "\" cy=\"" << n5((f.c - g.y) * u)
            << "\" r=\"" << n5(g.r * u) << "\"/>\n";
      out << "</g>\n";
    }
    out << "</svg>\n";
  }

 private:
  double unit() const { return options_.unitSystem == UnitSystem::Imperial ? 1 / 25.4 : 1; }

  ExportOptions options_;
  // Set by plan() and read by the const write().
  Extents extents_;
};

}  // namespace

std::unique_ptr<PartsWriter> svgWriter(const ExportOptions& options) {
  return std::make_unique<SvgWriter>(options);
}

}  // namespace cw
