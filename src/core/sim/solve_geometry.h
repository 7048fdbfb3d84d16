// Solving a document's geometry: every wheel record (through the geometry cache), every
// mesh pair and the findings (what is wrong, as data).
#pragma once

#include "core/geometry/geometry_cache.h"
#include "core/geometry/involute.h"
#include "core/model/document.h"
#include "core/sim/solution.h"

namespace cw {

// An object's transverse module, pressure angle and shift, and its helix angle β (0 for
// spur wheels and for chain and belt sets, which are always spur).
struct ObjectTransverse : TransverseValues {
  double beta = 0;
};
ObjectTransverse objectTransverse(const TrainObject& obj);

// The fit tolerance of a wheel of the given normal module (chain and belt sets pass 1).
double fitTolerance(const Document& doc, double module);

Solution solveGeometry(const Document& doc, GeometryCache& cache);

}  // namespace cw
