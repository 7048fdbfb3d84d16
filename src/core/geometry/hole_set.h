// Centre holes, screw circles and hubs of a wheel as closed loops, with the fit rules that
// leave out what has no room.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/kinds.h"
#include "core/geometry/bezier.h"
#include "core/geometry/geometry_cache.h"

namespace cw {

// One row of the DIN 6885 parallel key table; an explicit key has only `b` and `t2`.
struct KeySpec {
  double from = 0;  // bore range, inclusive
  double to = 0;    // exclusive
  double b = 0;     // key width
  double h = 0;     // key height
  double t1 = 0;    // shaft keyway depth
  double t2 = 0;    // hub keyway depth
};

// One row of the ISO 4032 hexagon nut table.
struct NutSpec {
  std::string_view size;
  double s = 0;          // width across flats
  double m = 0;          // nut height
  double clearance = 0;  // screw clearance hole
};

const std::vector<KeySpec>& keyTable();
const std::vector<NutSpec>& nutTable();
// The key row for a bore: below 6 mm the first row, 130 mm and above the last.
const KeySpec& keyForBore(double bore);
// The nut of a size word; an unknown word reads as "M3".
const NutSpec& nutForSize(std::string_view size);

// An explicit keyway key: width and hub keyway depth.
struct KeySize {
  double b = 0;
  double t2 = 0;
};

// A centre hole as plain numbers; unset values take their shape's defaults.
struct HoleParams {
  HoleType type = HoleType::None;
  std::optional<double> d;
  std::optional<double> angle;
  std::optional<double> flat;
  std::optional<KeySize> key;  // none: the table row for the bore
  std::optional<double> af;
  std::string size;  // nut size; empty reads as "M3"
  std::optional<int> count;
  std::optional<double> bcd;
  std::optional<double> bore;
  std::optional<double> clearance;
};

// A bolt circle of screw holes; a zero count, radius or diameter is no circle.
struct ScrewParams {
  int count = 0;
  double r = 0;
  double d = 3;
  double angle = 0;
};

// Where holes may go: the centre hole's extent up to rMax, screw holes between rMin and
// rMax with `wall` of material to their neighbours, the centre hole and rMin.
struct HoleLimits {
  double rMax = std::numeric_limits<double>::infinity();
  double rMin = 0;
  double wall = 0.8;
};

// max(0.8, 0.4·module): the least material between holes.
double holeWall(double module);
// A gear, sun, planet, sprocket or pulley: rMax = rf − 0.8·module, rMin = 0. Sprockets
// and pulleys pass p/π as their module.
HoleLimits wheelHoleLimits(double rf, double module);
// A ring gear's rim: rMax = rOut − 0.8·module, rMin = rf + 0.8·module.
HoleLimits ringHoleLimits(double rf, double rOut, double module);

// The loops of one centre hole and the largest radius they reach.
struct HoleShape {
  std::vector<std::vector<Bezier>> loops;
  double extent = 0;
  std::optional<KeySpec> key;  // keyways
  std::optional<NutSpec> nut;  // nut traps
  // Loops that overlap one another (nut-trap pockets meeting each other or the bore): filled
  // even-odd the overlap would turn back into material, so such a hole cannot be cut.
  bool overlapping = false;
};

HoleShape holeShape(const HoleParams& hole);

struct ScrewBand {
  double rIn = 0;
  double rOut = 0;
};

// Whether a screw band reaches both inside and outside the circle of radius `r`, as the
// solid's test of its flattened holes sees it (within 1e-9).
bool crossesCircle(const ScrewBand& band, double r);

struct HoleSet {
  // The centre hole's loops, then one circle per screw hole; every loop closed and
  // counter-clockwise.
  std::vector<std::vector<Bezier>> loops;
  double extent = 0;  // the largest radius any kept hole reaches
  double centre = 0;  // the centre hole's extent, 0 when left out or absent
  std::optional<ScrewBand> screwBand;
  std::optional<KeySpec> key;
  bool holeDropped = false;
  bool screwsDropped = false;

  // "hole" and/or "screws".
  std::vector<std::string> dropped() const;
};

HoleSet holeSet(const HoleParams& hole, const ScrewParams& screws, const HoleLimits& limits);

// Every field of both records and the limits.
CacheKey holeSetCacheKey(const HoleParams& hole, const ScrewParams& screws,
                         const HoleLimits& limits);
std::shared_ptr<const HoleSet> cachedHoleSet(GeometryCache& cache, const HoleParams& hole,
                                             const ScrewParams& screws, const HoleLimits& limits);

// Whether two convex polygons (corners in order) share more than a boundary.
bool convexPolygonsOverlap(const std::vector<Point>& a, const std::vector<Point>& b);
// Whether a convex polygon reaches into the circle of `radius` about the origin.
bool convexPolygonMeetsCircle(const std::vector<Point>& polygon, double radius);

// Hubs of chain wheels.
struct HubParams {
  HubSide side = HubSide::None;
  double d = 0;  // hub diameter
  double w = 0;  // whole width at the hub, toothed body included
};

struct FittedHub {
  double r = 0;
  double width = 0;
  HubSide side = HubSide::One;  // One or Both
};

struct HubLimits {
  double rMin = 0;
  double rMax = 0;
};

struct HubFit {
  std::optional<FittedHub> hub;
  HubLimits limits;
  bool trimmed = false;   // the asked diameter was above 2·rMax
  bool tooSmall = false;  // no room for a hub around the centre hole
};

// `radiusLimit` is the chain's hub radius limit for the wheel's teeth, `pitch` the chain
// pitch, `body` the toothed body width.
HubFit hubFit(const HubParams& hub, double radiusLimit, double pitch, const HoleSet& holes,
              double body);

}  // namespace cw
