// The document's hole records as hole geometry inputs, and each wheel's hole set.
#include "core/sim/object_holes.h"

namespace cw {

HoleParams holeParams(const Hole& hole) {
  HoleParams p;
  p.type = hole.type;
  p.d = hole.d;
  p.angle = hole.angle;
  p.flat = hole.flat;
  // An absent key and an automatic one look the same from here on: p.key is filled only when the
  // document states its own b and t2.
  if (hole.key && !hole.key->isAuto) p.key = KeySize{hole.key->b, hole.key->t2};
  p.af = hole.af;
  p.size = hole.size.value_or("");
  p.count = hole.count;
  p.bcd = hole.bcd;
  p.bore = hole.bore;
  p.clearance = hole.clearance;
  return p;
}

ScrewParams screwParams(const ScrewCircle& screws) {
  return {screws.count, screws.r, screws.d, screws.angle};
}

HubParams hubParams(const Hub& hub) { return {hub.side, hub.d, hub.w}; }

// The limits take the module as recorded, not the transverse one a helix angle gives. A gear
// ignores rOut, so its caller may pass 0, while a ring needs it to bound the screws from outside.
// Callers that may hold another kind must check for null.
std::shared_ptr<const HoleSet> objectHoleSet(GeometryCache& cache, const TrainObject& object,
                                             double rf, double rOut) {
  if (object.is(ObjectType::Gear)) {
    const GearRecord& rec = object.gear();
    return cachedHoleSet(cache, holeParams(rec.hole), screwParams(rec.screws),
                         wheelHoleLimits(rf, rec.module));
  }
  if (object.is(ObjectType::Internal)) {
    const InternalRecord& rec = object.internal();
    // The empty first argument stands for a ring having no centre hole of its own, only rim
    // screws.
    return cachedHoleSet(cache, {}, screwParams(rec.screws), ringHoleLimits(rf, rOut, rec.module));
  }
  return nullptr;
}

PlanetaryHoleSets planetaryHoleSets(GeometryCache& cache, const PlanetaryRecord& set, double sunRf,
                                    double planetRf, double ringRf, double ringROut) {
  PlanetaryHoleSets out;
  out.sun = cachedHoleSet(cache, holeParams(set.sunHole), {}, wheelHoleLimits(sunRf, set.module));
  // One set serves every planet, since the record holds a single planetHole for all of them.
  out.planet =
      cachedHoleSet(cache, holeParams(set.planetHole), {}, wheelHoleLimits(planetRf, set.module));
  out.ring = cachedHoleSet(cache, {}, screwParams(set.ringScrews),
                           ringHoleLimits(ringRf, ringROut, set.module));
  return out;
}

}  // namespace cw
