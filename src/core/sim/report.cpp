// The headless report of a solved document.
#include "core/sim/report.h"

#include <cmath>
#include <string>

#include "core/model/enums.h"
#include "core/sim/forces.h"

namespace cw {

namespace {

// A value that is not finite (an rpm that overflowed) is null, never a number that reads
// as a real result.
Json finite(double v) { return std::isfinite(v) ? Json(v) : Json(); }

// A missing flank or maxFitError means the outline was not fitted, while a null maxFitError means
// it was fitted but the error is not finite. Readers can tell the two apart, so keep the keys
// inside the condition.
Json statsJson(const OutlineStats& s) {
  Json j;
  j["segmentsPerTooth"] = s.segmentsPerTooth;
  j["totalSegments"] = s.totalSegments;
  if (s.fitted) {
    j["flank"] = {{"trochoid", s.flank.trochoid}, {"involute", s.flank.involute}};
    j["maxFitError"] = finite(s.maxFitError);
  }
  return j;
}

// Serves both the document's meshes and the two inside a planetary set. A set refused for its ring
// size carries NaN in a, alphaW and contactRatio, which come out as null here while the lag stays
// a number.
Json pairJson(const MeshPair& pair) {
  Json m;
  m["kind"] = meshKindName(pair.kind);
  m["a"] = finite(pair.a);
  m["alphaW"] = finite(pair.alphaW);
  m["contactRatio"] = finite(pair.contactRatio);
  m["lag"] = finite(pair.lag);
  // The solver fills tipReduction for external pairs only, so for the other kinds the key is left
  // out rather than written as a misleading 0.
  if (pair.kind == MeshKind::External) m["tipReduction"] = finite(pair.tipReduction);
  return m;
}

Json pathJson(const ChainPath& path) {
  return {{"RA", finite(path.RA)},      {"RB", finite(path.RB)},     {"d", finite(path.d)},
          {"p", finite(path.p)},        {"uA", finite(path.uA)},     {"uB", finite(path.uB)},
          {"beta", finite(path.beta)},  {"phiT", finite(path.phiT)}, {"WA", finite(path.WA)},
          {"WB", finite(path.WB)},      {"L", finite(path.L)},       {"span", finite(path.span)},
          {"total", finite(path.total)}};
}

// What was cut and what was left out; the loops themselves stay in the geometry.
Json holesJson(const HoleSet* holes) {
  // Null means the wheel has no hole set at all; a set in which nothing was cut still gives an
  // object, with loops at 0.
  if (!holes) return Json();
  Json j;
  j["loops"] = holes->loops.size();
  j["extent"] = finite(holes->extent);
  j["centre"] = finite(holes->centre);
  j["screwBand"] = holes->screwBand ? Json{{"rIn", finite(holes->screwBand->rIn)},
                                           {"rOut", finite(holes->screwBand->rOut)}}
                                    : Json();
  j["dropped"] = holes->dropped();
  return j;
}

Json sprocketJson(const SprocketGeometry& w) {
  return {{"kind", w.kind},
          {"N", w.N},
          {"p", finite(w.p)},
          {"d1", finite(w.d1)},
          {"R", finite(w.R)},
          {"ra", finite(w.ra)},
          {"rf", finite(w.rf)},
          {"rFlank", finite(w.rFlank)},
          {"stats", statsJson(w.stats)}};
}

Json pulleyJson(const PulleyGeometry& w) {
  return {{"kind", w.kind},     {"N", w.N},           {"p", finite(w.p)},
          {"a", finite(w.a)},   {"R", finite(w.R)},   {"Ro", finite(w.Ro)},
          {"ra", finite(w.ra)}, {"rf", finite(w.rf)}, {"stats", statsJson(w.stats)}};
}

// The spec and both wheels are dereferenced unchecked, so the set must be fully built, as the
// solver's chainSet leaves it. Hole sets may be null, because holesJson handles that.
Json chainJson(const ChainSetGeometry& c) {
  Json j;
  const ChainSpec& spec = *c.chain;
  j["chain"] = {{"key", spec.key}, {"name", spec.name},     {"p", spec.p},
                {"d1", spec.d1},   {"hOuter", spec.hOuter}, {"hInner", spec.hInner},
                {"pin", spec.pin}, {"b1", spec.b1},         {"t", spec.t}};
  Json wheels = Json::array(), holes = Json::array(), hubs = Json::array(), limits = Json::array();
  for (int i = 0; i < 2; ++i) {
    wheels.push_back(sprocketJson(*c.wheels[i]));
    holes.push_back(holesJson(c.holes[i].get()));
    const HubFit& fit = c.hubs[i];
    // A wheel without a fitted hub still gets an entry, as null, so that index i means the same
    // wheel in wheels, holes, hubs and hubLimits. The limits are written even then.
    hubs.push_back(fit.hub ? Json{{"r", finite(fit.hub->r)},
                                  {"width", finite(fit.hub->width)},
                                  {"side", keyOf(fit.hub->side)}}
                           : Json());
    limits.push_back({{"rMin", finite(fit.limits.rMin)}, {"rMax", finite(fit.limits.rMax)}});
  }
  j["wheels"] = std::move(wheels);
  j["holes"] = std::move(holes);
  j["body"] = finite(c.body);
  j["chamfer"] = finite(c.chamfer);
  j["hubs"] = std::move(hubs);
  j["hubLimits"] = std::move(limits);
  j["d"] = finite(c.d);
  j["count"] = c.count;
  j["path"] = pathJson(c.path);
  j["NA"] = c.NA;
  j["NB"] = c.NB;
  return j;
}

Json beltJson(const BeltSetGeometry& b) {
  Json j;
  j["belt"] = {{"key", b.belt->key},
               {"name", b.belt->name},
               {"p", b.belt->p},
               {"a", b.belt->a},
               {"back", b.belt->back}};
  j["flat"] = b.flat;
  Json wheels = Json::array(), holes = Json::array();
  for (int i = 0; i < 2; ++i) {
    wheels.push_back(pulleyJson(*b.wheels[i]));
    holes.push_back(holesJson(b.holes[i].get()));
  }
  j["wheels"] = std::move(wheels);
  j["holes"] = std::move(holes);
  j["d"] = finite(b.d);
  j["count"] = b.count;
  j["path"] = pathJson(b.path);
  // Unlike a chain's whole tooth numbers, these are quotients of a full turn by an angle of the
  // path, so they can be fractional and need the check for finite values.
  j["NA"] = finite(b.NA);
  j["NB"] = finite(b.NB);
  return j;
}

// The branch follows which record pointer is set, not the kind, and the solver sets one of them
// per object. With none set, only the kind is reported.
Json geometryJson(const ObjectGeometry& g) {
  Json j;
  j["kind"] = keyOf(g.kind);
  // Gears and rings share their tooth numbers; the ring adds its rim and how it was cut.
  auto wheel = [&j](const auto& w) {
    j["N"] = w.N;
    j["m"] = finite(w.m);
    j["alpha"] = finite(w.alpha);
    j["x"] = finite(w.x);
    j["r"] = finite(w.r);
    j["rb"] = finite(w.rb);
    j["ra"] = finite(w.ra);
    j["rf"] = finite(w.rf);
    j["psi"] = finite(w.psi);
    j["dPsi"] = finite(w.dPsi);
  };
  if (g.gear) {
    wheel(*g.gear);
    j["rStar"] = finite(g.gear->rStar);
    j["undercut"] = g.gear->undercut;
    j["stats"] = statsJson(g.gear->stats);
  } else if (g.ring) {
    wheel(*g.ring);
    j["rOut"] = finite(g.ring->rOut);
    j["pointed"] = g.ring->pointed;
    j["stats"] = statsJson(g.ring->stats);
  } else if (g.rack) {
    const RackGeometry& w = *g.rack;
    j["m"] = finite(w.m);
    j["alpha"] = finite(w.alpha);
    j["p"] = finite(w.p);
    j["ha"] = finite(w.ha);
    j["hf"] = finite(w.hf);
    j["body"] = finite(w.body);
    j["wt"] = finite(w.wt);
    j["wr"] = finite(w.wr);
    j["teeth"] = g.teeth;
    j["pitch"] = finite(g.pitch);
    j["length"] = finite(g.length);
  } else if (g.set) {
    // These values come from the object's own fields, where r is the ring's reference radius and
    // rf the sun's root, so the ring's root needs the separate key ringRf.
    j["xs"] = finite(g.xs);
    j["xp"] = finite(g.xp);
    j["xr"] = finite(g.xr);
    j["a"] = finite(g.a);
    Json angles = Json::array();
    for (double a : g.angles) angles.push_back(finite(a));
    j["angles"] = std::move(angles);
    j["equal"] = g.equal;
    j["r"] = finite(g.r);
    j["rOut"] = finite(g.rOut);
    j["rf"] = finite(g.rf);
    j["sunRa"] = finite(g.set->sun.ra);
    j["planetRa"] = finite(g.set->planet.ra);
    j["ringRa"] = finite(g.set->ring.ra);
    j["ringRf"] = finite(g.set->ring.rf);
    j["sunPlanet"] = pairJson(g.sunPlanet);
    j["planetRing"] = pairJson(g.planetRing);
  } else if (g.chain || g.belt) {
    // Merges the set's keys into the same record instead of nesting them. Neither chainJson nor
    // beltJson writes kind, r or ra at its top level, so nothing is overwritten; a new key there
    // must keep clear of these.
    j.update(g.chain ? chainJson(*g.chain) : beltJson(*g.belt));
    j["r"] = finite(g.r);
    j["ra"] = finite(g.ra);
  }
  return j;
}

Json linkJson(const LoadLink& link) {
  Json j;
  j["childId"] = link.childId;
  j["share"] = finite(link.share);
  j["kind"] = keyOf(link.kind);
  j["T"] = finite(link.T);
  // Ft decides for the whole group: without it the link has no tooth forces and all five keys are
  // absent. With it, a component that was not set counts as 0.
  if (link.Ft) {
    j["Ft"] = finite(*link.Ft);
    j["Fr"] = finite(link.Fr.value_or(0));
    j["Fa"] = finite(link.Fa.value_or(0));
    j["Fn"] = finite(link.Fn.value_or(0));
    j["balanced"] = link.balanced;
  }
  return j;
}

Json loadJson(const ObjectLoad& load) {
  Json j;
  j["Tin"] = finite(load.Tin);
  j["Fin"] = finite(load.Fin);
  j["Tout"] = finite(load.Tout);
  j["power"] = finite(load.power);
  // Tension works as the switch for the belt or chain values, just as Ft does for a link: TB and
  // shaftLoad are looked at only when it is present, and default to 0.
  if (load.tension) {
    j["tension"] = finite(*load.tension);
    j["TB"] = finite(load.TB.value_or(0));
    j["shaftLoad"] = finite(load.shaftLoad.value_or(0));
  }
  if (load.members) {
    j["members"] = {{"sun", finite(load.members->sun)},
                    {"ring", finite(load.members->ring)},
                    {"carrier", finite(load.members->carrier)}};
    if (load.outputMember) j["outputMember"] = keyOf(*load.outputMember);
    // Null here says the members are known but the planet force is not; for an object without
    // members the key is missing altogether.
    j["planetForce"] = load.planetForce ? finite(*load.planetForce) : Json();
  }
  Json links = Json::array();
  for (const LoadLink& link : load.links) links.push_back(linkJson(link));
  j["links"] = std::move(links);
  return j;
}

Json drivesJson(const Forces& forces) {
  Json drives = Json::array();
  for (const DriveLoadRecord& d : forces.drives) {
    Json j;
    j["torque"] = finite(d.torque);
    j["power"] = finite(d.power);
    // A drive with no required load gets null, so the key is there for every drive and the array
    // keeps the order of forces.drives.
    j["required"] = d.required ? Json{{"torque", finite(d.required->torque)},
                                      {"power", finite(d.required->power)}}
                               : Json();
    drives.push_back(std::move(j));
  }
  return drives;
}

}  // namespace

// The record must already be an object, because get_ref throws on any other type, a default null
// included. Going through the underlying container skips the search for an equal key, so a
// repeated key would be stored twice instead of replacing the first.
void appendNew(Json& record, std::string key, Json value) {
  auto& members = static_cast<Json::object_t::Container&>(record.get_ref<Json::object_t&>());
  members.emplace_back(std::move(key), std::move(value));
}

Json solutionReport(const Document& doc, const Solution& geo, const Kinematics& kin) {
  const Forces forces = computeForces(doc, geo, kin);
  Json report;
  // It has to start as an explicit object: appendNew cannot work on a null value, and a document
  // with nothing placed still reports an empty object.
  Json objects = Json::object();
  for (const auto& [id, obj] : doc.objects) {
    if (!kin.find(id)) continue;  // kept in the document, but unplaced
    Json o;
    o["type"] = keyOf(obj.type());
    o["name"] = obj.name;
    o["label"] = objectLabel(obj);
    if (const ObjectGeometry* g = geo.find(id)) o["geometry"] = geometryJson(*g);
    if (const ObjectState* s = kin.find(id)) {
      o["placement"] = {{"x", finite(s->x)}, {"y", finite(s->y)}, {"level", s->level}};
      o["rpm"] = finite(objectRpm(s, kin.rpms));
      // The factor 2π turns a rate per revolution into one per radian of turning, so a form rate
      // of 10 becomes about 62.8. Objects that do not travel have no such key.
      if (s->travel) o["travelPerMinute"] = finite(formRate(*s->travel, kin.rpms) * 2 * kPi);
    }
    if (auto load = forces.byId.find(id); load != forces.byId.end())
      o["loads"] = loadJson(load->second);
    // Each id occurs once as a map key, which meets the condition appendNew sets. The same holds
    // for the mesh children below.
    appendNew(objects, std::to_string(id), std::move(o));
  }
  report["objects"] = std::move(objects);
  report["drives"] = drivesJson(forces);

  Json meshes = Json::object();
  for (const auto& [child, pair] : geo.pairs) {
    // The lookup can fail or the child can lack a parent; both give a null parent, and the mesh
    // itself is still reported.
    const TrainObject* obj = doc.find(child);
    Json m = pairJson(pair);
    m["parent"] = obj && obj->parentId ? Json(*obj->parentId) : Json();
    appendNew(meshes, std::to_string(child), std::move(m));
  }
  report["meshes"] = std::move(meshes);
  return report;
}

}  // namespace cw
