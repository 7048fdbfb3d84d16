// The DXF R12 writer: a header with extents and units, the layer table, and polylines,
// lines and circles on each part's layers.
#include <algorithm>
#include <limits>

#include "core/common/numbers.h"
#include "core/geometry/flatten.h"
#include "core/io/export_text.h"

namespace cw {
namespace {

constexpr std::size_t kLayerNameLength = 31;

struct Layer {
  std::string name;
  int colour = 7;
};

class DxfWriter {
 public:
  explicit DxfWriter(double unit) : unit_(unit) {}

  void pair(int code, std::string_view value) {
    out_ += std::to_string(code);
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }
  void number(int code, double mm) { pair(code, formatFixed(mm * unit_, 6)); }
  void point(int code, Point p) {
    number(code, p.x);
    number(code + 10, p.y);
    pair(code + 20, "0");
  }
  std::string take() { return std::move(out_); }

 private:
  double unit_;
  std::string out_;
};

// Layer "0" and then the layers in the order of first use; a name registered again keeps its
// first colour (a part named "0" draws on layer "0").
class LayerTable {
 public:
  LayerTable() { layers_.push_back({"0", 7}); }
  const std::string& use(std::string name, int colour) {
    for (const Layer& l : layers_)
      if (l.name == name) return l.name;
    layers_.push_back({std::move(name), colour});
    return layers_.back().name;
  }
  const std::vector<Layer>& layers() const { return layers_; }

 private:
  std::vector<Layer> layers_;
};

void polyline(DxfWriter& w, const std::string& layer, const std::vector<Point>& points,
              bool closed) {
  w.pair(0, "POLYLINE");
  w.pair(8, layer);
  w.pair(66, "1");
  w.pair(70, closed ? "1" : "0");
  w.pair(10, "0");
  w.pair(20, "0");
  w.pair(30, "0");
  for (const Point& p : points) {
    w.pair(0, "VERTEX");
    w.pair(8, layer);
    w.point(10, p);
  }
  w.pair(0, "SEQEND");
  w.pair(8, layer);
}

}  // namespace

double dxfFlatteningTolerance(const ExportOptions& options) {
  return std::max(0.0005, options.tolerance.value_or(0.002));
}

std::string dxfLayerName(std::string_view partName, std::string_view suffix) {
  std::string base = safeName(partName);
  const std::size_t room = kLayerNameLength > suffix.size() ? kLayerNameLength - suffix.size() : 0;
  if (base.size() > room) base.resize(room);
  return base + std::string(suffix);
}

std::string dxfText(const std::vector<ExportPart>& parts, const ExportOptions& options) {
  const bool inches = options.unitSystem == UnitSystem::Imperial;
  const double unit = inches ? 1 / 25.4 : 1;
  const double tol = dxfFlatteningTolerance(options);

  LayerTable layers;
  DxfWriter entities(unit);
  constexpr double inf = std::numeric_limits<double>::infinity();
  double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
  for (const ExportPart& part : parts) {
    const std::string body = layers.use(dxfLayerName(part.name, ""), 7);
    if (part.world)
      for (const auto& loop : *part.world) {
        if (loop.empty()) continue;
        for (const Bezier& b : loop)
          for (const Point& p : {b.p0, b.p1, b.p2, b.p3}) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
          }
        polyline(entities, body, flattenBeziers(loop, tol), true);
      }
    if (options.marks && !part.marks.empty()) {
      const std::string layer = layers.use(dxfLayerName(part.name, "_marks"), 1);
      for (const ExportSegment& s : part.marks) {
        entities.pair(0, "LINE");
        entities.pair(8, layer);
        entities.point(10, s.a);
        entities.point(11, s.b);
      }
    }
    if (options.guides && !part.guides.empty()) {
      const std::string layer = layers.use(dxfLayerName(part.name, "_guides"), 5);
      for (const ExportCircle& g : part.guides) {
        entities.pair(0, "CIRCLE");
        entities.pair(8, layer);
        entities.point(10, {g.x, g.y});
        entities.number(40, g.r);
      }
    }
    if (options.labels && !part.labels.empty()) {
      const std::string layer = layers.use(dxfLayerName(part.name, "_texts"), 7);
      for (const auto& stroke : part.labels) polyline(entities, layer, stroke, false);
    }
  }
  if (!(xMin <= xMax)) xMin = xMax = yMin = yMax = 0;

  DxfWriter w(unit);
  w.pair(0, "SECTION");
  w.pair(2, "HEADER");
  w.pair(9, "$ACADVER");
  w.pair(1, "AC1009");
  w.pair(9, "$INSBASE");
  w.pair(10, "0.0");
  w.pair(20, "0.0");
  w.pair(30, "0.0");
  w.pair(9, "$EXTMIN");
  w.number(10, xMin);
  w.number(20, yMin);
  w.pair(30, "0.0");
  w.pair(9, "$EXTMAX");
  w.number(10, xMax);
  w.number(20, yMax);
  w.pair(30, "0.0");
  w.pair(9, "$INSUNITS");
  w.pair(70, inches ? "1" : "4");
  w.pair(9, "$MEASUREMENT");
  w.pair(70, inches ? "0" : "1");
  w.pair(0, "ENDSEC");

  w.pair(0, "SECTION");
  w.pair(2, "TABLES");
  w.pair(0, "TABLE");
  w.pair(2, "LTYPE");
  w.pair(70, "1");
  w.pair(0, "LTYPE");
  w.pair(2, "CONTINUOUS");
  w.pair(70, "0");
  w.pair(3, "Solid line");
  w.pair(72, "65");
  w.pair(73, "0");
  w.pair(40, "0.0");
  w.pair(0, "ENDTAB");
  w.pair(0, "TABLE");
  w.pair(2, "LAYER");
  w.pair(70, std::to_string(layers.layers().size()));
  const auto layer = [&](const std::string& name, int colour) {
    w.pair(0, "LAYER");
    w.pair(2, name);
    w.pair(70, "0");
    w.pair(62, std::to_string(colour));
    w.pair(6, "CONTINUOUS");
  };
  for (const Layer& l : layers.layers()) layer(l.name, l.colour);
  w.pair(0, "ENDTAB");
  w.pair(0, "ENDSEC");

  w.pair(0, "SECTION");
  w.pair(2, "BLOCKS");
  w.pair(0, "ENDSEC");

  w.pair(0, "SECTION");
  w.pair(2, "ENTITIES");
  std::string out = w.take();
  out += entities.take();
  DxfWriter tail(unit);
  tail.pair(0, "ENDSEC");
  tail.pair(0, "EOF");
  out += tail.take();
  return out;
}

}  // namespace cw
