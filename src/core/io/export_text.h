// The file writers every export goes through: SVG with the exact Béziers and DXF R12 with
// flattened polylines here, STL and OBJ beside the solids (part_solid.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/byte_sink.h"
#include "core/io/export_parts.h"
#include "core/model/enums.h"

namespace cw {

struct ExportOptions {
  UnitSystem unitSystem = UnitSystem::Metric;
  bool marks = true;
  bool labels = true;
  bool guides = true;
  std::optional<double> tolerance;  // curve tolerance, mm; DXF flattens at 0.002 when unset
};

// Hands every part to the visitor in order. A walk over a design builds each object's parts
// anew, so a writer may walk more than once (a file's head needs the extents of all that
// follows) while only one object's parts are alive.
using PartWalk = std::function<void(const std::function<void(const ExportPart&)>&)>;

// The box around points: what a file's head gives as its extents.
struct Extents {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool any = false;

  void add(Point p);
  void add(const std::vector<std::vector<Bezier>>& loops);  // by their control points
  double magnitude() const;  // the largest |coordinate|, 0 when empty
};

// A walk over parts already made; `parts` must outlive it.
PartWalk walkOver(const std::vector<ExportPart>& parts);

struct ExportPlan {
  std::size_t parts = 0;
  std::uint64_t bytes = 0;  // the file's size as estimated
};

// One file format. `plan` walks the parts for what the file's head needs and estimates the
// file's size; `write` then writes the file to the sink part by part.
class PartsWriter {
 public:
  virtual ~PartsWriter() = default;
  virtual ExportPlan plan(const PartWalk& parts) = 0;
  virtual void write(const PartWalk& parts, ByteSink& sink) const = 0;
};

// The parts' world loops as paths, then the groups of centre marks, labels and guide
// circles that are switched on; 5 mm of margin, millimetres or inches, y down.
std::unique_ptr<PartsWriter> svgWriter(const ExportOptions& options);

// AutoCAD R12 (AC1009): each part's loops as closed polylines on a layer of its name, its
// marks, guides and label strokes on layers of their own; y up, millimetres or inches.
std::unique_ptr<PartsWriter> dxfWriter(const ExportOptions& options);

// The whole file in memory, for small designs and tests.
std::string writtenText(PartsWriter& writer, const std::vector<ExportPart>& parts);
std::string svgText(const std::vector<ExportPart>& parts, const ExportOptions& options);
std::string dxfText(const std::vector<ExportPart>& parts, const ExportOptions& options);

// The tolerance DXF loops are flattened at: max(0.0005, the curve tolerance or 0.002) mm.
double dxfFlatteningTolerance(const ExportOptions& options);

// A layer name of at most 31 characters for a part name and a suffix ("", "_marks",
// "_guides", "_texts"): the part name made safe and shortened by the suffix's length first,
// so that no suffixed layer falls onto the part's own.
std::string dxfLayerName(std::string_view partName, std::string_view suffix);

// About how many characters a number of at most `magnitude` takes written with `decimals`
// decimals, sign and separator included: what the size estimates count per coordinate.
std::uint64_t numberWidth(double magnitude, int decimals);

}  // namespace cw
