// The document's hole, screw-circle and hub records as the hole geometry's plain inputs,
// and the hole set of each wheel object within the limits its geometry leaves.
#pragma once

#include <memory>

#include "core/geometry/geometry_cache.h"
#include "core/geometry/hole_set.h"
#include "core/model/document.h"

namespace cw {

HoleParams holeParams(const Hole& hole);
ScrewParams screwParams(const ScrewCircle& screws);
HubParams hubParams(const Hub& hub);

// A gear's centre hole and screw circle within rf − 0.8·module; an internal gear's rim
// screws between rf + 0.8·module and rOut − 0.8·module. None for the other kinds.
std::shared_ptr<const HoleSet> objectHoleSet(GeometryCache& cache, const TrainObject& object,
                                             double rf, double rOut);

// A planetary set's sun hole within the sun's rf − 0.8·module, each planet's within the
// planet's, the ring's screws between its rf + 0.8·module and rOut − 0.8·module.
struct PlanetaryHoleSets {
  std::shared_ptr<const HoleSet> sun, planet, ring;
};
PlanetaryHoleSets planetaryHoleSets(GeometryCache& cache, const PlanetaryRecord& set, double sunRf,
                                    double planetRf, double ringRf, double ringROut);

}  // namespace cw
