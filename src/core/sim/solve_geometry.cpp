// Solving a document's geometry in three passes: tip reductions, wheel records, mesh pairs.
#include "core/sim/solve_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "core/common/math.h"
#include "core/common/numbers.h"
#include "core/geometry/involute.h"
#include "core/geometry/planetary_geometry.h"
#include "core/model/tree_index.h"
#include "core/sim/mesh_math.h"
#include "core/sim/object_holes.h"

namespace cw {

// Null means the object was not placed and so not solved. The pointer leads into the map and stays
// valid only as long as this Solution keeps the entry.
const ObjectGeometry* Solution::find(int id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

// Null is an ordinary answer, for example for an object joined other than by a mesh. The two
// meshes inside a planetary set are not found here; they live in that object's ObjectGeometry.
const MeshPair* Solution::pair(int childId) const {
  auto it = pairs.find(childId);
  return it == pairs.end() ? nullptr : &it->second;
}

const char* meshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::External:
      return "external";
    case MeshKind::RingChild:
      return "ringChild";
    case MeshKind::RingParent:
      return "ringParent";
    case MeshKind::RackChild:
      return "rackChild";
    case MeshKind::RackParent:
      return "rackParent";
  }
  // Reached only by a value outside the enum, so the result is never a null pointer.
  return "external";
}

ObjectTransverse objectTransverse(const TrainObject& obj) {
  ObjectTransverse out;
  const bool spurOnly = obj.is(ObjectType::Chain) || obj.is(ObjectType::Belt);
  const Helix& helix = obj.helix();
  // A record may hold a helix angle while its form is Spur; the angle counts only when the form
  // uses it. Chain and belt sets get 0 whatever the record says.
  out.beta = !spurOnly && helix.form != HelixForm::Spur ? helix.angle : 0;
  double shift = 0;
  if (obj.is(ObjectType::Gear)) shift = obj.gear().shift;
  if (obj.is(ObjectType::Internal)) shift = obj.internal().shift;
  // Only the TransverseValues part of out is replaced. A kind without a module or pressure angle
  // is treated as module 1 and 20 degrees, and kinds other than gears and rings have a shift of 0.
  static_cast<TransverseValues&>(out) = transverseValues(
      obj.module().value_or(1), obj.pressureAngle().value_or(degrees(20)), shift, out.beta);
  return out;
}

double fitTolerance(const Document& doc, double module) {
  // Written as a test for greater than zero, so a zero, negative or NaN setting falls back to
  // 0.002.
  const double c = doc.settings.curveTolerance > 0 ? doc.settings.curveTolerance : 0.002;
  return fitTolerance(c, module);
}

namespace {

// Rejects an object that names itself as its parent. parentOut is written only when the answer is
// true, and may be null if the caller needs just the answer.
bool meshesWithParent(const Document& doc, const TrainObject& obj, ObjectType parentType,
                      const TrainObject** parentOut) {
  if (obj.connection != Connection::Mesh || !obj.parentId || *obj.parentId == obj.id) return false;
  const TrainObject* parent = doc.find(*obj.parentId);
  if (!parent || !parent->is(parentType)) return false;
  if (parentOut) *parentOut = parent;
  return true;
}

MeshWheel wheelOf(const GearGeometry& g) {
  return {g.N, g.m, g.alpha, g.x, g.r, g.rb, g.ra, g.rStar, g.psi, g.dPsi};
}

// The values must follow the field order of MeshWheel. The tip radius is passed twice, the second
// time as rStar, because a ring's involute is taken to begin at its tip.
MeshWheel wheelOf(const RingGeometry& g) {
  return {g.N, g.m, g.alpha, g.x, g.r, g.rb, g.ra, g.ra, g.psi, g.dPsi};
}

// Works in passes that depend on each other: a gear's tip reduction must be final before its
// record is cut, and a pair reads the finished records of both wheels. Findings pile up in sol_
// along the way, in the order of these passes. The instance serves one run, since the result is
// moved out at the end.
class Solver {
 public:
  Solver(const Document& doc, GeometryCache& cache) : doc_(doc), cache_(cache) {}

  Solution run() {
    cache_.beginSolve();
    children_ = buildChildIndex(doc_);
    placed_ = placedObjects(doc_);
    // Runs over all objects before the first record is built, because a gear can owe its reduction
    // to a child that comes later in the order.
    tipReductions();
    // Objects kept unplaced (cut off from the driver) are not solved.
    for (int id : placed_) buildRecord(doc_.objects.at(id));
    for (int id : placed_) buildPair(doc_.objects.at(id));
    cache_.endSolve();
    return std::move(sol_);
  }

 private:
  // What value and other mean depends on the kind: a ratio, a diameter, a wheel index or a parent
  // id, for instance. Both stay 0 when the kind alone says enough.
  void note(int id, FindingKind kind, double value = 0, double other = 0) {
    sol_.findings[id].push_back({kind, value, other});
  }

  void noteDropped(int id, const HoleSet& holes) {
    if (holes.holeDropped) note(id, FindingKind::HoleLeftOut);
    if (holes.screwsDropped) note(id, FindingKind::ScrewsLeftOut);
  }

  // A gear has one tip circle for all its meshes, so it takes the largest reduction any of them
  // asks for: with k of 0.02 in one and 0.05 in another it gets 0.05. Only gear pairs count; rings
  // and racks ask for none.
  void tipReductions() {
    for (int id : placed_) {
      const TrainObject& obj = doc_.objects.at(id);
      const TrainObject* parent = nullptr;
      if (!obj.is(ObjectType::Gear) || !meshesWithParent(doc_, obj, ObjectType::Gear, &parent))
        continue;
      const ObjectTransverse tp = objectTransverse(*parent);
      const ObjectTransverse tc = objectTransverse(obj);
      // Module and pressure angle come from the parent and only the shift from the child, the same
      // choice buildPair makes, so both passes work from the same k.
      const double k =
          externalCentreDistance(parent->gear().N, obj.gear().N, tp.m, tp.alpha, tp.x, tc.x).k;
      // A first lookup creates the entry as 0, so a negative k can never lengthen a tooth.
      tip_[id] = std::max(tip_[id], k);
      tip_[parent->id] = std::max(tip_[parent->id], k);
    }
  }

  void buildRecord(const TrainObject& obj) {
    const ObjectTransverse t = objectTransverse(obj);
    const double tol = fitTolerance(doc_, obj.module().value_or(1));
    ObjectGeometry g;
    g.kind = obj.type();
    switch (obj.type()) {
      case ObjectType::Gear: {
        const GearRecord& rec = obj.gear();
        // The tip lookup gives 0 for a gear without gear meshes. Backlash is handed over in
        // modules, so 0.1 mm at a transverse module of 2 becomes 0.05.
        GearParams p{rec.N, t.m, t.alpha, t.x, tip_[obj.id], rec.backlash / t.m, tol};
        g.gear = cachedGearGeometry(cache_, p);
        g.r = g.gear->r;
        g.ra = g.gear->ra;
        g.rf = g.gear->rf;
        g.rb = g.gear->rb;
        g.holes = objectHoleSet(cache_, obj, g.rf, 0);
        noteDropped(obj.id, *g.holes);
        // An undercut that barely reaches the involute is not worth a finding: with rb at 20 the
        // start radius has to pass 20.4.
        if (g.gear->undercut && g.gear->rStar > 1.02 * g.gear->rb)
          note(obj.id, FindingKind::Undercut);
        break;
      }
      case ObjectType::Internal: {
        const InternalRecord& rec = obj.internal();
        RingParams p;
        p.N = rec.N;
        p.m = t.m;
        p.alpha = t.alpha;
        p.x = t.x;
        p.rim = rec.rim / t.m;
        p.backlash = rec.backlash / t.m;
        p.tol = tol;
        p.cutters = cuttersOf(obj);
        // The key must cover everything ringGeometry reads. Rim and backlash may stay in
        // millimetres because the module is in the key too. The cutters are added one by one, in
        // the sorted order cuttersOf returns, so the same gears attached in another order find the
        // same ring.
        CacheKey k(CacheKind::Ring, {double(p.N), p.m, p.alpha, p.x, rec.rim, rec.backlash, tol});
        for (const RingCutter& c : p.cutters) k.add(double(c.N)).add(c.x);
        g.ring = cache_.get<RingGeometry>(k, [&] { return ringGeometry(p); });
        g.r = g.ring->r;
        g.ra = g.ring->ra;
        g.rf = g.ring->rf;
        g.rb = g.ring->rb;
        g.rOut = g.ring->rOut;
        g.holes = objectHoleSet(cache_, obj, g.rf, g.rOut);
        noteDropped(obj.id, *g.holes);
        break;
      }
      case ObjectType::Rack: {
        const RackRecord& rec = obj.rack();
        g.rack = cache_.get<RackGeometry>(
            CacheKey(CacheKind::Rack, {t.m, t.alpha, rec.bodyHeight}),
            [&] { return rackGeometry(t.m, t.alpha, rec.bodyHeight / t.m); });
        // At least one tooth is kept, so 0.3 gives 1 rather than a rack of no length; 12.5 gives
        // 13.
        g.teeth = std::max(1, static_cast<int>(roundHalfUp(rec.teeth)));
        g.pitch = g.rack->p;
        g.length = g.pitch * g.teeth;
        break;
      }
      case ObjectType::Planetary:
        buildPlanetary(obj, t, tol, g);
        break;
      case ObjectType::Chain:
        g.chain = chainSet(obj);
        g.r = g.chain->path.RA;
        g.ra = g.chain->wheels[0]->ra;
        g.rf = g.chain->wheels[0]->rf;
        break;
      case ObjectType::Belt:
        g.belt = beltSet(obj);
        g.r = g.belt->path.RA;
        g.ra = g.belt->wheels[0]->ra;
        g.rf = g.belt->wheels[0]->rf;
        // For a flat belt the object's r is the pulley's own R instead of the path radius set
        // above.
        if (g.belt->flat) g.r = g.belt->wheels[0]->R;
        break;
    }
    sol_.objects[obj.id] = std::move(g);
  }

  void buildPlanetary(const TrainObject& obj, const ObjectTransverse& t, double tol,
                      ObjectGeometry& g) {
    const PlanetaryRecord& rec = obj.planetary();
    PlanetaryParams p;
    p.sunN = rec.sunN;
    p.planetN = rec.planetN;
    p.ringN = rec.ringN;
    p.n = rec.planets;
    p.m = t.m;
    p.alpha = t.alpha;
    // Only the sun and planet shifts are chosen here; the ring's comes back from the set geometry
    // as xr.
    p.xs = rec.autoShift ? noUndercutShift(rec.sunN, t.alpha) : 0;
    p.xp = rec.autoShift ? noUndercutShift(rec.planetN, t.alpha) : 0;
    p.tol = tol;
    p.rim = rec.rim / t.m;
    p.backlash = rec.backlash / t.m;
    g.set = cache_.get<PlanetarySetGeometry>(planetaryCacheKey(p),
                                             [&] { return planetarySetGeometry(p); });
    const PlanetarySetGeometry& set = *g.set;
    const PlanetAngles angles = planetAngles(rec.sunN, rec.ringN, rec.planets);
    g.xs = p.xs;
    g.xp = p.xp;
    g.xr = set.xr;
    g.a = set.a;
    g.angles = angles.angles;
    g.equal = angles.equal;
    g.r = set.ring.r;
    g.ra = set.ring.rOut;
    g.rOut = set.ring.rOut;
    g.rf = set.sun.rf;
    g.rb = set.sun.rb;
    const PlanetaryHoleSets holes =
        planetaryHoleSets(cache_, rec, set.sun.rf, set.planet.rf, set.ring.rf, set.ring.rOut);
    g.sunHoles = holes.sun;
    g.planetHoles = holes.planet;
    g.ringHoles = holes.ring;
    // The order of the wheels matters: the first is the reference for the contacts. The planet
    // therefore comes second against the sun but first against the ring, where internalContact
    // also expects the pinion first.
    g.sunPlanet = setPair(MeshKind::External, wheelOf(set.sun), wheelOf(set.planet), set.sunPlanet,
                          set.lagPlanet);
    g.planetRing = setPair(MeshKind::RingParent, wheelOf(set.planet), wheelOf(set.ring),
                           set.planetRing, set.lagRing);

    const int id = obj.id;
    // The number noted is the one that had to be whole: sun 12, ring 42 and 4 planets give 54 / 4
    // = 13.5. The max keeps a count of zero from dividing.
    if (!angles.equal)
      note(id, FindingKind::PlanetsUnequal,
           double(rec.sunN + rec.ringN) / std::max(1, rec.planets));
    // Sun 12 and planet 15 call for a ring of 42. A ring of 44 gets this finding alone, while one
    // of 40 also gets the next, which refuses the mesh.
    if (rec.ringN != rec.sunN + 2 * rec.planetN) note(id, FindingKind::RingTeeth);
    // Planets that do not fit between sun and ring (teeth clamped from a file can leave
    // them so) have no carrier radius both meshes can share: the planet–ring centre
    // distance would come out short or negative. The set is refused as a design and drawn
    // as asked, its planet–ring mesh without centre distance, angle or contacts.
    if (rec.ringN < rec.sunN + 2 * rec.planetN) {
      note(id, FindingKind::RingTooSmall);
      constexpr double none = std::numeric_limits<double>::quiet_NaN();
      // Starts from a blank pair, so its engine has N = 0 and contacts() returns nothing. Only the
      // lag is carried over from the pair built above.
      MeshPair refused;
      refused.kind = MeshKind::RingParent;
      refused.a = refused.alphaW = refused.contactRatio = none;
      refused.lag = g.planetRing.lag;
      g.planetRing = refused;
    }
    if (set.a + set.planet.ra > set.ring.rf + 1e-9) note(id, FindingKind::PlanetTipsHitRing);
    // Neighbouring planet centres are a chord of 2a·sin(π/n) apart. With a = 27 and 3 planets that
    // is 46.8; planets of tip radius 17 leave 12.8, well over the half module needed. A single
    // planet is excluded because its chord would be 0.
    if (rec.planets > 1 &&
        2 * set.a * std::sin(kPi / rec.planets) - 2 * set.planet.ra < 0.5 * rec.module)
      note(id, FindingKind::PlanetsCollide);
    // A member given the second input role needs a drive aimed at this very object and member. If
    // no drive is, the finding carries the drive limit and the member's number.
    for (Member m : kMembers) {
      if (rec.roles.of(m) != Role::Input2) continue;
      const bool driven = std::any_of(doc_.drives.begin(), doc_.drives.end(), [&](const Drive& d) {
        return d.target.objectId == id && d.target.member == m;
      });
      if (!driven) note(id, FindingKind::NoDriveLeft, double(kMaxDrives), static_cast<double>(m));
    }
    if (holes.sun->holeDropped) note(id, FindingKind::SunHoleLeftOut);
    if (holes.planet->holeDropped) note(id, FindingKind::PlanetHoleLeftOut);
    if (holes.ring->screwsDropped) note(id, FindingKind::RingScrewsLeftOut);
  }

  // One of a planetary set's meshes; the first wheel is the reference of its contacts.
  static MeshPair setPair(MeshKind kind, const MeshWheel& first, const MeshWheel& second,
                          const CentreDistance& cd, double lag) {
    MeshPair pair;
    pair.kind = kind;
    pair.a = cd.a;
    pair.alphaW = cd.alphaW;
    pair.lag = lag;
    if (kind == MeshKind::External) {
      const ContactSpan span = externalContact(first, second, cd.a, cd.alphaW);
      pair.tipReduction = cd.k;
      pair.contactRatio = span.contactRatio;
      pair.engine = {first.N,   first.rb, first.psi, first.alpha,
                     cd.alphaW, span.sLo, span.sHi,  span.L};
    } else {
      const ContactSpan span = internalContact(first, second, cd.a, cd.alphaW);
      pair.contactRatio = span.contactRatio;
      // L is negated for a ring pair, as MeshEngine expects; the external branch passes it as it
      // is.
      pair.engine = {first.N,   first.rb, first.psi, first.alpha,
                     cd.alphaW, span.sLo, span.sHi,  -span.L};
    }
    return pair;
  }

  void noteWheelDropped(int id, const HoleSet& holes, int wheel) {
    if (holes.holeDropped) note(id, FindingKind::WheelHoleLeftOut, 0, wheel);
    if (holes.screwsDropped) note(id, FindingKind::WheelScrewsLeftOut, 0, wheel);
  }

  std::shared_ptr<const SprocketGeometry> cachedSprocket(int N, const ChainSpec& c) {
    return cache_.get<SprocketGeometry>(CacheKey(CacheKind::Sprocket, {double(N), c.p, c.d1}),
                                        [&] { return sprocketGeometry(N, c.p, c.d1); });
  }

  std::shared_ptr<const ChainSetGeometry> chainSet(const TrainObject& obj) {
    const ChainRecord& rec = obj.chain();
    auto set = std::make_shared<ChainSetGeometry>();
    const ChainSpec& c = chainForKey(rec.chain);
    set->chain = &c;
    for (int i = 0; i < 2; ++i) set->wheels[i] = cachedSprocket(rec.wheels[i].N, c);
    set->NA = set->wheels[0]->N;
    set->NB = set->wheels[1]->N;
    const double RA = set->wheels[0]->R, RB = set->wheels[1]->R;
    // The path below is laid out with the snapped distance, not the requested target, so that it
    // agrees with the link count.
    const SnappedDistance snap =
        snapDistance(RA, RB, set->NA, set->NB, c.p, rec.distanceTarget, true);
    set->d = snap.d;
    set->count = snap.count;
    set->path = chainPath(RA, RB, set->NA, set->NB, c.p, snap.d);
    set->body = toothWidth(c);
    const double chamfer = rec.chamfer.value_or(degrees(10));
    // The clamp alone would let NaN through, so a value that is not finite returns to 10 degrees
    // first. Otherwise -5 degrees becomes 0 and 60 becomes 45.
    set->chamfer = std::isfinite(chamfer) ? std::clamp(chamfer, 0.0, kPi / 4) : degrees(10);
    for (int i = 0; i < 2; ++i) {
      const ChainWheel& w = rec.wheels[i];
      // Sprockets have no module, so the pitch over π takes its place in the hole limits: a pitch
      // of 12.7 counts as about 4.04.
      const HoleLimits limits = wheelHoleLimits(set->wheels[i]->rf, c.p / kPi);
      set->holes[i] = cachedHoleSet(cache_, holeParams(w.hole), screwParams(w.screws), limits);
      // The hole set must exist before the hub is fitted, because the fit reads it.
      set->hubs[i] = hubFit(hubParams(w.hub), hubRadiusLimit(c, set->wheels[i]->N), c.p,
                            *set->holes[i], set->body);
      // Screw holes across the hub's wall can be bored neither through the hub nor through
      // the body alone: they are left out of the drawing and the files as of the solid.
      const std::optional<ScrewBand>& band = set->holes[i]->screwBand;
      if (set->hubs[i].hub && band && crossesCircle(*band, set->hubs[i].hub->r)) {
        // Cached records are shared and must not change, so the set without screws is copied
        // before its flag is raised. The flag has to be set by hand: no screws were asked for in
        // this lookup, so none count as dropped.
        auto kept = std::make_shared<HoleSet>(
            *cachedHoleSet(cache_, holeParams(w.hole), ScrewParams{}, limits));
        kept->screwsDropped = true;
        set->holes[i] = std::move(kept);
      }
    }
    // A separate loop after the hub check, so that screws removed because of a hub are reported
    // like those that never fitted.
    for (int i = 0; i < 2; ++i) noteWheelDropped(obj.id, *set->holes[i], i);
    for (int i = 0; i < 2; ++i) {
      if (set->hubs[i].trimmed)
        note(obj.id, FindingKind::HubTrimmed, 2 * set->hubs[i].limits.rMax, i);
      if (set->hubs[i].tooSmall) note(obj.id, FindingKind::HubLeftOut, 0, i);
    }
    return set;
  }

  std::shared_ptr<const PulleyGeometry> cachedPulley(int N, const BeltSpec& b) {
    // The belt's key word stands for the whole spec in the cache key, so two belts must not share
    // a key with different dimensions.
    return cache_.get<PulleyGeometry>(CacheKey(CacheKind::Pulley, {double(N)}).setWord(b.key),
                                      [&] { return pulleyGeometry(N, b); });
  }

  std::shared_ptr<const BeltSetGeometry> beltSet(const TrainObject& obj) {
    const BeltRecord& rec = obj.belt();
    auto set = std::make_shared<BeltSetGeometry>();
    const BeltSpec& b = beltForKey(rec.belt);
    set->belt = &b;
    set->flat = b.profile == BeltProfile::Flat;
    // Flat pulleys are given by diameter, so the two tooth numbers are passed as 0 and the wheels
    // come straight from beltDrive, without the cache. count keeps its default of 0.
    if (set->flat) {
      const BeltDrive drive =
          beltDrive(b, 0, 0, rec.wheels[0].D, rec.wheels[1].D, rec.distanceTarget);
      set->wheels[0] = std::make_shared<const PulleyGeometry>(drive.A);
      set->wheels[1] = std::make_shared<const PulleyGeometry>(drive.B);
      set->d = drive.d;
      set->path = drive.path;
    } else {
      for (int i = 0; i < 2; ++i) set->wheels[i] = cachedPulley(rec.wheels[i].N, b);
      const PulleyGeometry &A = *set->wheels[0], &B = *set->wheels[1];
      const SnappedDistance snap = snapDistance(A.R, B.R, A.N, B.N, b.p, rec.distanceTarget, false);
      set->d = snap.d;
      set->count = snap.count;
      set->path = chainPath(A.R, B.R, A.N, B.N, b.p, snap.d);
    }
    // uA is the angle one step of the path takes on the wheel, so an angle of π/10 gives 20 steps
    // to a turn.
    set->NA = 2 * kPi / set->path.uA;
    set->NB = 2 * kPi / set->path.uB;
    // A flat belt uses 5 in place of a tooth pitch, so its hole margins are based on about 1.59.
    const double module = (set->flat ? 5 : b.p) / kPi;
    for (int i = 0; i < 2; ++i) {
      const BeltWheel& w = rec.wheels[i];
      set->holes[i] = cachedHoleSet(cache_, holeParams(w.hole), screwParams(w.screws),
                                    wheelHoleLimits(set->wheels[i]->rf, module));
      noteWheelDropped(obj.id, *set->holes[i], i);
    }
    return set;
  }

  // The gears that mesh with a ring, sorted by teeth and then by shift.
  std::vector<RingCutter> cuttersOf(const TrainObject& ring) const {
    std::vector<RingCutter> cutters;
    const TrainObject* parent = nullptr;
    // A ring can hang on a gear and carry gears of its own; the parent counts as a cutter as much
    // as the children do.
    if (meshesWithParent(doc_, ring, ObjectType::Gear, &parent))
      cutters.push_back({parent->gear().N, objectTransverse(*parent).x});
    for (int id : childIdsOf(children_, ring.id)) {
      const TrainObject& obj = doc_.objects.at(id);
      if (obj.is(ObjectType::Gear) && obj.connection == Connection::Mesh)
        cutters.push_back({obj.gear().N, objectTransverse(obj).x});
    }
    // A fixed order makes the list independent of how the tree was built, which the ring's cache
    // key relies on.
    std::sort(cutters.begin(), cutters.end(), [](const RingCutter& a, const RingCutter& b) {
      return a.N != b.N ? a.N < b.N : a.x < b.x;
    });
    return cutters;
  }

  void buildPair(const TrainObject& child) {
    if (child.connection != Connection::Mesh || !child.parentId || *child.parentId == child.id)
      return;
    const TrainObject* parent = doc_.find(*child.parentId);
    // Looked up in the solution rather than the document, so a mesh with an unplaced object at
    // either end gets no pair.
    const ObjectGeometry* pg = parent ? sol_.find(parent->id) : nullptr;
    const ObjectGeometry* cg = sol_.find(child.id);
    if (!pg || !cg) return;

    // The mismatch findings do not stop the pair: it is still solved, with the parent's transverse
    // values deciding for both wheels.
    if (child.module() != parent->module() || child.pressureAngle() != parent->pressureAngle())
      note(child.id, FindingKind::ModuleMismatch);
    const Helix &hp = parent->helix(), &hc = child.helix();
    if (hp.form != hc.form || std::fabs(hp.angle - hc.angle) > 1e-9)
      note(child.id, FindingKind::HelixMismatch);

    const ObjectTransverse t = objectTransverse(*parent);
    // Shifts so negative that even a working pressure angle of 0 cannot take them up: the
    // centre distance formula has no angle to give, so the pair reports none.
    auto shiftsTooNegative = [&](double shiftSum, double teeth) {
      // At 20 degrees, 30 teeth in total can take up a shift sum down to about -0.61. The test for
      // teeth above 0 guards the division, as a ring pair passes a difference that may be zero or
      // negative.
      return teeth > 0 && involute(t.alpha) + 2 * std::tan(t.alpha) * shiftSum / teeth < 0;
    };
    bool noAngle = false;
    MeshPair pair;
    ContactSpan span;
    const ObjectType pt = parent->type(), ct = child.type();
    if (pt == ObjectType::Gear && ct == ObjectType::Gear) {
      const MeshWheel g1 = wheelOf(*pg->gear), g2 = wheelOf(*cg->gear);
      const CentreDistance cd = externalCentreDistance(g1.N, g2.N, t.m, t.alpha, g1.x, g2.x);
      noAngle = shiftsTooNegative(g1.x + g2.x, g1.N + g2.N);
      pair.kind = MeshKind::External;
      pair.a = cd.a;
      pair.alphaW = cd.alphaW;
      pair.tipReduction = cd.k;
      span = externalContact(g1, g2, cd.a, cd.alphaW);
      // Each wheel's play is a length on its base circle, and the sum is turned into an angle of
      // the child. With dPsi 0.001 on both, rb 20 and a child of 40, that is 0.06 / 40 = 0.0015.
      pair.lag = g2.rb > 0 ? (g1.dPsi * g1.rb + g2.dPsi * g2.rb) / g2.rb : 0;
      pair.engine = {g1.N, g1.rb, g1.psi, g1.alpha, cd.alphaW, span.sLo, span.sHi, span.L};
    } else if ((pt == ObjectType::Gear && ct == ObjectType::Internal) ||
               (pt == ObjectType::Internal && ct == ObjectType::Gear)) {
      const bool ringIsChild = ct == ObjectType::Internal;
      const MeshWheel pinion = wheelOf(ringIsChild ? *pg->gear : *cg->gear);
      const MeshWheel ring = wheelOf(ringIsChild ? *cg->ring : *pg->ring);
      const CentreDistance cd =
          internalCentreDistance(pinion.N, pinion.x, ring.N, ring.x, t.m, t.alpha);
      // A ring pair works with differences, ring minus pinion, where an external pair uses sums.
      noAngle = shiftsTooNegative(ring.x - pinion.x, ring.N - pinion.N);
      pair.kind = ringIsChild ? MeshKind::RingChild : MeshKind::RingParent;
      pair.a = cd.a;
      pair.alphaW = cd.alphaW;
      span = internalContact(pinion, ring, cd.a, cd.alphaW);
      const double gap = pinion.dPsi * pinion.rb + ring.dPsi * ring.rb;
      const double rbChild = ringIsChild ? ring.rb : pinion.rb;
      pair.lag = rbChild > 0 ? gap / rbChild : 0;
      // The pinion is the reference of the contacts whether it is parent or child, so users of the
      // engine must look at the kind to know which wheel it describes.
      pair.engine = {pinion.N,  pinion.rb, pinion.psi, pinion.alpha,
                     cd.alphaW, span.sLo,  span.sHi,   -span.L};
      const ObjectGeometry& ringGeo = ringIsChild ? *cg : *pg;
      if (cd.a + pinion.ra > ringGeo.rf + 1e-9) note(child.id, FindingKind::PinionTipsHitRing);
      if (ring.N - pinion.N < 8) note(child.id, FindingKind::RingTooFewTeeth);
    } else if ((pt == ObjectType::Gear && ct == ObjectType::Rack) ||
               (pt == ObjectType::Rack && ct == ObjectType::Gear)) {
      const bool rackIsChild = ct == ObjectType::Rack;
      const MeshWheel gear = wheelOf(rackIsChild ? *pg->gear : *cg->gear);
      pair.kind = rackIsChild ? MeshKind::RackChild : MeshKind::RackParent;
      // A rack has no shift, so the gear alone sets the distance: r = 20, x = 0.5 and module 2
      // give 21. The working angle stays the gear's own, and the lag keeps its default of 0.
      pair.a = gear.r + gear.x * gear.m;
      pair.alphaW = gear.alpha;
      span = rackContact(gear);
      pair.engine = {gear.N, gear.rb, gear.psi, gear.alpha, gear.alpha, span.sLo, span.sHi, 0};
    } else {
      // Other combinations of kinds leave no entry in pairs, though mismatch findings noted above
      // remain.
      return;
    }
    pair.contactRatio = span.contactRatio;
    // Only the angle is replaced, after the span has been computed, so the NaN does not spread
    // into the contact ratio or the engine.
    if (noAngle) {
      note(child.id, FindingKind::ShiftsTooNegative);
      pair.alphaW = std::numeric_limits<double>::quiet_NaN();
    }
    // A ratio of exactly 1 passes. An empty contact path has a ratio of 0 and is therefore noted
    // too.
    if (pair.contactRatio < 1)
      note(child.id, FindingKind::ContactRatio, pair.contactRatio, parent->id);
    sol_.pairs[child.id] = pair;
  }

  const Document& doc_;
  GeometryCache& cache_;
  Solution sol_;
  // Largest tip reduction per gear id, complete once tipReductions has run and read when each gear
  // is built.
  std::map<int, double> tip_;
  ChildIndex children_;
  std::set<int> placed_;
};

}  // namespace

// Each call starts with a fresh Solver, so only the cache carries anything from one solve to the
// next.
Solution solveGeometry(const Document& doc, GeometryCache& cache) {
  return Solver(doc, cache).run();
}

}  // namespace cw
