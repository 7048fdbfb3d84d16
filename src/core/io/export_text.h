// The 2D file writers: SVG with the exact Béziers, DXF R12 with flattened polylines.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The parts' world loops as paths, then the groups of centre marks, labels and guide
// circles that are switched on; 5 mm of margin, millimetres or inches, y down.
std::string svgText(const std::vector<ExportPart>& parts, const ExportOptions& options);

// AutoCAD R12 (AC1009): each part's loops as closed polylines on a layer of its name, its
// marks, guides and label strokes on layers of their own; y up, millimetres or inches.
std::string dxfText(const std::vector<ExportPart>& parts, const ExportOptions& options);

// The tolerance DXF loops are flattened at: max(0.0005, the curve tolerance or 0.002) mm.
double dxfFlatteningTolerance(const ExportOptions& options);

// A layer name of at most 31 characters for a part name and a suffix ("", "_marks",
// "_guides", "_texts"): the part name made safe and shortened by the suffix's length first,
// so that no suffixed layer falls onto the part's own.
std::string dxfLayerName(std::string_view partName, std::string_view suffix);

}  // namespace cw
