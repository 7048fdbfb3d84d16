// What lies under the pointer in the 3D view, and the box the camera fits: both from each
// part's cached bounds and its place, never from its triangles.
#pragma once

#include <optional>
#include <vector>

#include "core/view3d/orbit_camera.h"
#include "core/view3d/view_caches.h"

namespace cw {

// A part as picking and fitting see it.
struct PlacedBounds {
  const ViewPart* part = nullptr;
  const PartBounds* bounds = nullptr;
};

// The ray parameter of the nearest hit (≥ 0) on the part: a wheel's cylinder of radius r
// between z0 and z1 with its end discs, a rack's box, a belt's band on the planes z1, 0 and z0.
std::optional<double> pickPart(const PointerRay& ray, const ViewPart& part,
                               const PartBounds& bounds);

// The index of the nearest part hit, if any.
std::optional<std::size_t> pickNearest(const PointerRay& ray,
                                       const std::vector<PlacedBounds>& parts);

struct FitSphere {
  Vec3 centre{0, 0, 0};
  double radius = 1;
};

// The parts' corners in x and y (a belt's from its path), mapped to the world: their middle at
// z = 0, and a radius reaching the highest top face.
std::optional<FitSphere> fitSphere(const std::vector<PlacedBounds>& parts);

}  // namespace cw
