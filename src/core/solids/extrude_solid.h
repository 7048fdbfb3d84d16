// Wheels and racks as closed solids: the flat outline extruded along z, its teeth turned
// with height for helical, double helical and herringbone forms, holes and rims straight.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/model/enums.h"
#include "core/solids/solid_mesh.h"

namespace cw {

struct SolidHelix {
  HelixForm form = HelixForm::Spur;
  double angle = 0;  // β, radians
  Hand hand = Hand::Right;
  std::optional<double> gap;  // groove width of a double helical wheel, mm; none: t/4
};

// The groove bottom of a double helical part: a radius for wheels, a height for racks.
struct SolidGroove {
  std::optional<double> r;
  std::optional<double> y;
};

// What a wheel or rack part is extruded from, in the part's own frame.
struct SolidSource {
  std::vector<std::vector<Bezier>> teeth;  // loops carrying the tooth form, twisted
  std::vector<std::vector<Bezier>> plain;  // rims and holes, straight
  SolidHelix helix;
  double radius = 0;  // where β is measured: the transverse reference radius
  SolidGroove groove;
  bool rack = false;
};

// The closed solid from z = −thickness/2 to +thickness/2 at `tol` mm (0 or less: 0.01).
// No loops or no thickness give an empty mesh.
SolidMesh extrudeSolid(const SolidSource& source, double thickness, double tol = 0);

// About how many triangles extrudeSolid makes of the source, from each loop's estimated
// flattened points, the slices its twist needs and the groove, without building anything.
double extrudeTriangleEstimate(const SolidSource& source, double thickness, double tol = 0);

}  // namespace cw
