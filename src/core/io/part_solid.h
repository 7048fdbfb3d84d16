// Export parts as solids, and the STL and OBJ files of them laid out on the build plate.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/io/export_parts.h"
#include "core/io/export_text.h"
#include "core/solids/solid_mesh.h"

namespace cw {

// The part's own solid: a sprocket's, a chain link's or a belt's strip, else its extrusion, or
// without a `solid` its loops extruded straight as teeth. Thickness as the part has it (none or
// below zero: an empty mesh).
SolidMesh partSolid(const ExportPart& part, double tol);

// About how many triangles partSolid(part, tol) has, without building it: from the tooth
// loops' flattened point counts, the slices of helices, the groove, holes and hubs. Takes a
// small share of the time the solid takes; within a quarter of the real count for the
// document's parts.
std::size_t estimateTriangles(const ExportPart& part, double tol);

// The finest tolerance, from `tol` up to 1 mm, at which the part's estimated triangles stay
// within `budget`: `tol` doubled until the estimate fits, then narrowed between the last
// two by halving the ratio. None when the part does not fit even at 1 mm.
std::optional<double> finestToleranceWithin(const ExportPart& part, std::size_t budget, double tol);

// The tolerance files are built at: max(0.005, the curve tolerance or 0.01) mm.
double meshExportTolerance(const ExportOptions& options);

// Each part's solid at the export tolerance, standing on z = 0 and moved along x so that
// the parts lie in a row with 5 mm gaps, in millimetres; each part's name is noted in
// `names` when given.
std::vector<SolidMesh> plateMeshes(const PartWalk& parts, const ExportOptions& options,
                                   std::vector<std::string>* names = nullptr);
std::vector<SolidMesh> plateMeshes(const std::vector<ExportPart>& parts,
                                   const ExportOptions& options);

// Binary STL and OBJ text of the parts' plate, as file writers.
std::unique_ptr<PartsWriter> stlWriter(const ExportOptions& options);
std::unique_ptr<PartsWriter> objWriter(const ExportOptions& options);

// Binary STL: "Cogwright 3 STL" header, triangle count, per triangle its normal, corners
// and a zero attribute; inches in the imperial unit system.
std::string stlData(const std::vector<ExportPart>& parts, const ExportOptions& options);

// Wavefront OBJ text: one object per part, shared vertices, one normal per triangle.
std::string objText(const std::vector<ExportPart>& parts, const ExportOptions& options);

}  // namespace cw
