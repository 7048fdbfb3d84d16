// The geometric derivation of a document: every object's wheel records and every mesh.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/belt_geometry.h"
#include "core/geometry/chain_geometry.h"
#include "core/geometry/chain_path.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/hole_set.h"
#include "core/geometry/planetary_geometry.h"
#include "core/geometry/rack_geometry.h"
#include "core/geometry/ring_geometry.h"
#include "core/model/document.h"
#include "core/sim/findings.h"
#include "core/sim/mesh_math.h"

namespace cw {

// Two sprockets and the chain between them; wheel 0 is the primary, 1 the secondary.
struct ChainSetGeometry {
  const ChainSpec* chain = nullptr;
  std::shared_ptr<const SprocketGeometry> wheels[2];
  std::shared_ptr<const HoleSet> holes[2];
  double body = 0;     // toothed body width
  double chamfer = 0;  // radians
  HubFit hubs[2];
  double d = 0;
  int count = 0;  // links, even
  ChainPath path;
  int NA = 0, NB = 0;
};

// Two pulleys and the belt; a flat belt counts its path in 2 mm steps (NA, NB not whole).
struct BeltSetGeometry {
  const BeltSpec* belt = nullptr;
  bool flat = false;
  std::shared_ptr<const PulleyGeometry> wheels[2];
  std::shared_ptr<const HoleSet> holes[2];
  double d = 0;
  int count = 0;  // belt teeth; 0 for flat belts
  ChainPath path;
  double NA = 0, NB = 0;
};

enum class MeshKind { External, RingChild, RingParent, RackChild, RackParent };

// "external", "ringChild", "ringParent", "rackChild", "rackParent".
const char* meshKindName(MeshKind kind);

struct MeshPair {
  MeshKind kind = MeshKind::External;
  double a = 0;       // centre distance; rack pairs: gear centre to reference line
  double alphaW = 0;  // working pressure angle; NaN where the shifts leave the pair none
  // a, alphaW and contactRatio are NaN (no contacts) for the planet–ring mesh of a set whose
  // planets do not fit its ring.
  double lag = 0;  // half the play of the mesh as an angle of the child
  double contactRatio = 0;
  double tipReduction = 0;  // external pairs: k of this mesh
  MeshEngine engine;
};

// Records are shared with the geometry cache and never changed once built.
struct ObjectGeometry {
  ObjectType kind = ObjectType::Gear;
  std::shared_ptr<const GearGeometry> gear;       // kind gear
  std::shared_ptr<const RingGeometry> ring;       // kind internal
  std::shared_ptr<const RackGeometry> rack;       // kind rack
  std::shared_ptr<const HoleSet> holes;           // gears and internal gears
  std::shared_ptr<const ChainSetGeometry> chain;  // kind chain
  std::shared_ptr<const BeltSetGeometry> belt;    // kind belt
  double r = 0;                                   // chain and belt sets: the primary wheel's
  double ra = 0;
  double rf = 0;
  double rb = 0;
  double rOut = 0;  // internal: rim radius
  // Racks.
  int teeth = 0;
  double pitch = 0;
  double length = 0;
  // Planetary sets: r is the ring's reference radius, ra and rOut its rim, rf the sun's
  // root. The sun is the reference wheel of sunPlanet, the planet that of planetRing.
  std::shared_ptr<const PlanetarySetGeometry> set;
  std::shared_ptr<const HoleSet> sunHoles, planetHoles, ringHoles;
  double xs = 0, xp = 0, xr = 0;
  double a = 0;
  std::vector<double> angles;  // planet positions
  bool equal = true;
  MeshPair sunPlanet, planetRing;
};

struct Solution {
  std::map<int, ObjectGeometry> objects;
  std::map<int, MeshPair> pairs;                 // keyed by the mesh's child
  std::map<int, std::vector<Finding>> findings;  // by object, in the order they were found

  const ObjectGeometry* find(int id) const;
  const MeshPair* pair(int childId) const;
};

}  // namespace cw
