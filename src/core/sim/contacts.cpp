// Live tooth contacts of a mesh.
#include "core/sim/contacts.h"

#include <cmath>

#include "core/common/math.h"

namespace cw {

// Finds where teeth touch by turning the drive angles into one tooth angle for the pair's engine.
// meshContacts picks a reference wheel and a frame direction, judges the loaded flank from the
// turning direction and the lost motion, and places the engine's points in the world.
// planetaryContacts makes a like choice for a whole set but only counts contacts, and
// ratioToDrive1 compares speeds.
std::optional<MeshContacts> meshContacts(const Document& doc, const Solution& geo,
                                         const Kinematics& kin, int childId,
                                         const std::vector<double>& thetas, double offset) {
  const MeshPair* pair = geo.pair(childId);
  const TrainObject* child = doc.find(childId);
  if (!pair || !child || !child->parentId) return std::nullopt;
  const ObjectState* cs = kin.find(childId);
  const ObjectState* ps = kin.find(*child->parentId);
  if (!cs || !ps) return std::nullopt;

  const double u = child->angle;
  const ObjectState* ref = ps;
  double frame = u;
  switch (pair->kind) {
    case MeshKind::External:
    case MeshKind::RackChild:
      break;
    case MeshKind::RingChild:
      // A ring encloses its pinion, so the teeth meet on the side facing away from the ring's
      // centre.
      frame = u + kPi;
      break;
    case MeshKind::RingParent:
      ref = cs;
      break;
    case MeshKind::RackParent:
      ref = cs;
      frame = cs->psi.value_or(0);
      break;
  }
  const bool forward = formRate(ref->rot, kin.dirs) >= 0;
  // The opposite flanks touch when lost motion has carried the mesh across its gap.
  const bool upper = (forward != (kin.back.count(childId) > 0)) != (cs->flank < 0);
  const double t = formValue(ref->rot, thetas) - frame + offset;

  const MeshEngine& engine = pair->engine;
  // Engine points are mirrored first if the other flank is loaded, then turned, then moved. The
  // mirror belongs with the negated `t` below; changing one alone misplaces the contacts.
  const Transform place = Transform::translation(ref->x, ref->y)
                              .after(Transform::rotation(frame))
                              .after(upper ? Transform{} : Transform::mirrorX());
  MeshContacts out;
  // Inside its gap no flank touches: the line of action stays, without contact points.
  if (cs->flank != 0)
    for (const ContactPoint& c : engine.contacts(upper ? t : -t))
      out.points.push_back(place.apply(c.p));
  out.lineStart = place.apply(engine.pointAt(engine.s0));
  out.lineEnd = place.apply(engine.pointAt(engine.s1));
  return out;
}

int planetaryContacts(const ObjectGeometry& geo, const ObjectState& state,
                      const std::vector<double>& thetas, const std::vector<double>& dirs) {
  if (!geo.set || !state.sun || !state.carrier) return 0;
  if (state.flankSet == 0) return 0;  // the whole set is inside its band
  const double rate = formRate(*state.sun, dirs) - formRate(*state.carrier, dirs);
  const bool forward = (rate >= 0) != (state.flankSet < 0);
  const double sun = formValue(*state.sun, thetas);
  int count = 0;
  for (const PlanetState& planet : state.planets) {
    const double u = formValue(planet.phi, thetas);
    const double ts = sun - u;
    count += static_cast<int>(geo.sunPlanet.engine.contacts(forward ? ts : -ts).size());
    const double tp = formValue(planet.rot, thetas) - u;
    // Seen from the carrier the planet turns against the sun, so the sign is the reverse of the
    // sun mesh's.
    count += static_cast<int>(geo.planetRing.engine.contacts(forward ? -tp : tp).size());
  }
  return count;
}

std::optional<double> ratioToDrive1(const ObjectState* state, const std::vector<double>& rpms) {
  if (!state || rpms.empty() || rpms[0] == 0) return std::nullopt;
  return objectRpm(state, rpms) / rpms[0];
}

}  // namespace cw
