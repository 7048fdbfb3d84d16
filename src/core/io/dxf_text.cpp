// The DXF R12 writer: a header with extents and units, the layer table, and polylines,
// lines and circles on each part's layers.
#include <algorithm>
#include <unordered_set>

#include "core/common/numbers.h"
#include "core/geometry/flatten.h"
#include "core/io/export_text.h"

namespace cw {
namespace {

// Produces the drawing in two passes over the same parts. The first, plan, registers the layers,
// gathers the extents and estimates the size; the second, write, puts those layers and extents
// into the header and then emits the entities. So plan has to run first on the same writer, with a
// walk that yields the same parts. Lengths stay in millimetres until DxfOut scales them on output.
constexpr std::size_t kLayerNameLength = 31;

struct Layer {
  std::string name;
  int colour = 7;
};

// Each item is a group code on one line and its value on the next. The scale is applied in
// `number`, so callers pass millimetres and must not convert beforehand.
class DxfOut {
 public:
  DxfOut(SinkWriter& out, double unit) : out_(out), unit_(unit) {}

  void pair(int code, std::string_view value) {
    out_ << integerText(static_cast<std::uint64_t>(code)) << '\n' << value << '\n';
  }
  void number(int code, double mm) { pair(code, formatFixed(mm * unit_, 6)); }
  // The y and z codes lie 10 and 20 above the x code: 10 gives 10, 20, 30 and 11 gives 11, 21, 31.
  // The drawing is flat, so z is 0.
  void point(int code, Point p) {
    number(code, p.x);
    number(code + 10, p.y);
    pair(code + 20, "0");
  }

 private:
  SinkWriter& out_;
  double unit_;
};

// Layer "0" and then the layers in the order of first use; a name registered again keeps its
// first colour (a part named "0" draws on layer "0").
class LayerTable {
 public:
  LayerTable() { use("0", 7); }
  void use(std::string name, int colour) {
    // insert copies the name and reports whether it was new, so moving it afterwards is fine. The
    // set finds duplicates, while the vector keeps the order.
    if (known_.insert(name).second) layers_.push_back({std::move(name), colour});
  }
  const std::vector<Layer>& layers() const { return layers_; }

 private:
  std::vector<Layer> layers_;
  std::unordered_set<std::string> known_;
};

// The closing edge of a closed loop is expressed by the flag in group 70. Code 66 announces the
// vertices that follow, and SEQEND ends them.
void polyline(DxfOut& w, const std::string& layer, const std::vector<Point>& points, bool closed) {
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

void header(DxfOut& w, const Extents& e, bool inches, const LayerTable& layers) {
  w.pair(0, "SECTION");
  w.pair(2, "HEADER");
  w.pair(9, "$ACADVER");
  w.pair(1, "AC1009");
  w.pair(9, "$INSBASE");
  w.pair(10, "0.0");
  w.pair(20, "0.0");
  w.pair(30, "0.0");
  w.pair(9, "$EXTMIN");
  w.number(10, e.xMin);
  w.number(20, e.yMin);
  w.pair(30, "0.0");
  w.pair(9, "$EXTMAX");
  w.number(10, e.xMax);
  w.number(20, e.yMax);
  w.pair(30, "0.0");
  w.pair(9, "$INSUNITS");
  // The unit codes here and in $MEASUREMENT must agree with the factor from `unit()`, or a reader
  // would take the coordinates at the wrong scale.
  w.pair(70, inches ? "1" : "4");
  w.pair(9, "$MEASUREMENT");
  w.pair(70, inches ? "0" : "1");
  w.pair(0, "ENDSEC");

  w.pair(0, "SECTION");
  w.pair(2, "TABLES");
  w.pair(0, "TABLE");
  // The line type is defined ahead of the layers because each layer record refers to CONTINUOUS by
  // name.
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
  for (const Layer& l : layers.layers()) {
    w.pair(0, "LAYER");
    w.pair(2, l.name);
    w.pair(70, "0");
    w.pair(62, std::to_string(l.colour));
    w.pair(6, "CONTINUOUS");
  }
  w.pair(0, "ENDTAB");
  w.pair(0, "ENDSEC");

  w.pair(0, "SECTION");
  w.pair(2, "BLOCKS");
  w.pair(0, "ENDSEC");
}

class DxfPartsWriter final : public PartsWriter {
 public:
  explicit DxfPartsWriter(const ExportOptions& options)
      : options_(options), tol_(dxfFlatteningTolerance(options)) {}

  ExportPlan plan(const PartWalk& parts) override {
    std::size_t count = 0;
    // Starting afresh keeps a repeated plan from adding to the previous one. The new table already
    // holds layer "0".
    layers_ = {};
    extents_ = {};
    // Per entity and per vertex: group codes, the entity's word and its layer's name.
    std::uint64_t fixed = 600, coordinates = 0;
    // The layer name appears twice for the entity and once per vertex. Four vertices on a layer
    // named "gear" add 64 + 8 + 4·24 = 168 fixed bytes and 8 coordinates.
    const auto counted = [&](const std::string& layer, std::uint64_t vertices) {
      fixed += 64 + 2 * layer.size() + vertices * (20 + layer.size());
      coordinates += 2 * vertices;
    };
    parts([&](const ExportPart& part) {
      ++count;
      const std::string body = dxfLayerName(part.name, "");
      layers_.use(body, 7);
      if (part.world) {
        extents_.add(*part.world);
        for (const auto& loop : *part.world)
          if (!loop.empty())
            counted(body, static_cast<std::uint64_t>(flattenedPointCount(loop, tol_)));
      }
      // The conditions for marks, guides and labels must stay the same as in write; otherwise an
      // entity could name a layer that the table lacks, or the estimate would miss it.
      if (options_.marks && !part.marks.empty()) {
        const std::string layer = dxfLayerName(part.name, "_marks");
        layers_.use(layer, 1);
        for (std::size_t i = 0; i < part.marks.size(); ++i) counted(layer, 2);
      }
      if (options_.guides && !part.guides.empty()) {
        const std::string layer = dxfLayerName(part.name, "_guides");
        layers_.use(layer, 5);
        // A circle writes three numbers, x, y and radius, and is counted like a line with four.
        for (std::size_t i = 0; i < part.guides.size(); ++i) counted(layer, 2);
      }
      if (options_.labels && !part.labels.empty()) {
        const std::string layer = dxfLayerName(part.name, "_texts");
        layers_.use(layer, 7);
        for (const auto& stroke : part.labels) counted(layer, stroke.size());
      }
    });
    fixed += 48 * layers_.layers().size();
    // Coordinates are counted apart from the fixed bytes because their width depends on the
    // largest extent, known only once the walk is done.
    return {count, fixed + coordinates * numberWidth(extents_.magnitude() * unit(), 6)};
  }

  void write(const PartWalk& parts, ByteSink& sink) const override {
    SinkWriter out(sink);
    DxfOut w(out, unit());
    header(w, extents_, options_.unitSystem == UnitSystem::Imperial, layers_);
    w.pair(0, "SECTION");
    w.pair(2, "ENTITIES");
    parts([&](const ExportPart& part) {
      if (part.world) {
        const std::string body = dxfLayerName(part.name, "");
        // Uses the same tolerance and the same skipping of empty loops as plan, so the points
        // written correspond to those counted.
        for (const auto& loop : *part.world)
          if (!loop.empty()) polyline(w, body, flattenBeziers(loop, tol_), true);
      }
      if (options_.marks && !part.marks.empty()) {
        const std::string layer = dxfLayerName(part.name, "_marks");
        for (const ExportSegment& s : part.marks) {
          w.pair(0, "LINE");
          w.pair(8, layer);
          w.point(10, s.a);
          w.point(11, s.b);
        }
      }
      if (options_.guides && !part.guides.empty()) {
        const std::string layer = dxfLayerName(part.name, "_guides");
        for (const ExportCircle& g : part.guides) {
          w.pair(0, "CIRCLE");
          w.pair(8, layer);
          w.point(10, {g.x, g.y});
          w.number(40, g.r);
        }
      }
      if (options_.labels && !part.labels.empty()) {
        const std::string layer = dxfLayerName(part.name, "_texts");
        // Label strokes are point lists already, so they need no flattening, and they stay open.
        for (const auto& stroke : part.labels) polyline(w, layer, stroke, false);
      }
    });
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
  }

 private:
  // Factor from millimetres to the file's unit: 50.8 mm becomes 2 in an imperial file.
  double unit() const { return options_.unitSystem == UnitSystem::Imperial ? 1 / 25.4 : 1; }

  ExportOptions options_;
  double tol_;
  LayerTable layers_;
  Extents extents_;
};

}  // namespace

// In millimetres. Unset gives 0.002, and a request for 0.0001 is raised to 0.0005, which bounds
// the number of points a curve can produce.
double dxfFlatteningTolerance(const ExportOptions& options) {
  return std::max(0.0005, options.tolerance.value_or(0.002));
}

std::string dxfLayerName(std::string_view partName, std::string_view suffix) {
  std::string base = safeName(partName);
  // The part name is shortened, not the suffix, so a part's layers stay distinct: "_guides" leaves
  // 24 characters for the name. The comparison keeps the unsigned subtraction from wrapping for a
  // long suffix.
  const std::size_t room = kLayerNameLength > suffix.size() ? kLayerNameLength - suffix.size() : 0;
  if (base.size() > room) base.resize(room);
  return base + std::string(suffix);
}

std::unique_ptr<PartsWriter> dxfWriter(const ExportOptions& options) {
  return std::make_unique<DxfPartsWriter>(options);
}

}  // namespace cw
