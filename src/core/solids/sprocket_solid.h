// Chain wheels and chain links as closed solids: a sprocket with its chamfered teeth, its
// hub and its holes; a link's plates with its rollers or pins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/kinds.h"
#include "core/geometry/bezier.h"
#include "core/geometry/chain_geometry.h"
#include "core/solids/solid_mesh.h"

namespace cw {

struct SolidHub {
  double r = 0;
  double width = 0;
  HubSide side = HubSide::One;
};

struct SprocketSource {
  std::vector<Bezier> outline;             // the toothed loop
  std::vector<std::vector<Bezier>> holes;  // the hole set's loops
  double body = 0;                         // tooth width, mm
  double chamfer = 0;                      // radians
  double rStart = 0;                       // where the chamfer starts: the flank's radius
  std::optional<SolidHub> hub;
};

// Faces at z = ±body/2, the hub standing out below, above or on both sides; holes inside the
// hub are bored through its full height, the others through the body. A hole that reaches
// across the hub circle would cut the hub's wall and is left out.
SolidMesh sprocketSolid(const SprocketSource& source, double tol = 0);

// About how many triangles sprocketSolid makes of the source, from the estimated flattened
// points of its loops and the hub circle's, without building anything.
double sprocketTriangleEstimate(const SprocketSource& source, double tol = 0);

enum class LinkKind { Outer, Inner };

// What a chain link part is built from.
struct LinkSource {
  LinkKind kind = LinkKind::Outer;
  ChainSpec chain;
};

// One chain link with its pins at (0, 0) and (p, 0): an inner link's plates and rollers, or
// an outer link's plates and pins standing 0.15·t proud; each piece a closed solid.
SolidMesh linkSolid(LinkKind kind, const ChainSpec& chain, double tol = 0);
double linkTriangleEstimate(LinkKind kind, const ChainSpec& chain, double tol = 0);

}  // namespace cw
