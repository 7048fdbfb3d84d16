// Where every object of the train sits and how it turns: the placement walk and its records.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/geometry/chain_path.h"
#include "core/geometry/rack_geometry.h"
#include "core/model/document.h"
#include "core/sim/drive_form.h"
#include "core/sim/solution.h"

namespace cw {

struct Attach {
  double x = 0;
  double y = 0;
  DriveForm rot;
};

struct RackFrame {
  Point O;         // origin on the reference line
  double psi = 0;  // direction from the gear towards the rack
  Point ex{1, 0};  // along the rack
  Point ey{0, 1};  // from the rack towards its gear
  RackWindow window;
};

struct PlanetState {
  DriveForm phi;  // position angle
  DriveForm rot;
};

struct ObjectState {
  int id = 0;
  ObjectType type = ObjectType::Gear;
  int level = 0;
  std::optional<int> parentId;  // the object it hangs from; none for the driver
  double x = 0;
  double y = 0;
  Attach attach;
  std::optional<MeshKind> pairKind;
  std::optional<RackFrame> rack;  // racks
  std::optional<double> psi;      // a gear meshing with a rack; chain and belt sets

  DriveForm rot;     // the object's rotation (planetary: output member; chain, belt: wheel A)
  DriveForm inForm;  // the form arriving from the parent
  std::optional<DriveForm> travel;  // racks: millimetres along ex

  // Planetary sets (filled when the set's geometry exists).
  std::optional<DriveForm> sun, carrier, ring;
  std::optional<Member> outputMember;
  std::vector<PlanetState> planets;

  // Chain and belt sets.
  std::optional<DriveForm> A, B, chainParam;
  double bx = 0, by = 0;

  // Gear and ring meshes: the mesh's half play as an angle of this object, the take-up
  // that puts the loaded flanks together, the take in use (both added to the rotation),
  // and which flank touches: 1 the loaded one, -1 the opposite one, 0 none (in the gap).
  double meshLag = 0;
  double meshRef = 0;
  double meshTake = 0;
  int flank = 1;
  // Planetary sets: both meshes as one dead band, as a ring angle; the take-up that loads
  // the flanks in the set's load direction, the take in use, how a ring-angle take moves
  // the output member, and which flanks touch (as `flank`).
  double setLag = 0;
  double setRef = 0;
  double setTake = 0;
  double setGain = 0;
  int loadDir = 1;
  int flankSet = 1;
  // The drive 1 angle at which a train without play would put this object where it is;
  // set while lost motion is on.
  std::optional<double> phase;
};

// 0 inside the gap, 1 on the loaded flank, -1 on the opposite one.
int flankOf(double lag, double take, double ref);

// The object turned by hand and the member grabbed ("body", "sun", "ring", "A", "B", …).
struct HandRef {
  int id = 0;
  std::string member;
  bool operator==(const HandRef&) const = default;
};

struct KinematicsOptions {
  // Per drive: an override of its direction (+1 or −1), or none.
  std::vector<std::optional<int>> driveDirs;
  std::optional<HandRef> hand;
  // Take-up per mesh child (added to the child's rotation) and per planetary set id (as a
  // ring angle) supplied by the lost-motion state; absent meshes and sets take their full
  // backlash.
  std::map<int, double> takes;
  // Lost-motion phase per object.
  std::map<int, double> phases;
};

struct Kinematics {
  std::map<int, ObjectState> states;
  std::vector<int> order;    // walk order: every parent before its children
  std::vector<double> rpms;  // each drive's rpm
  std::vector<double> dirs;  // each drive's override where set, else its rpm
  std::set<int> back;        // the hand-turned object and its ancestors, driver excepted
  int drives = 0;

  const ObjectState* find(int id) const;
};

Kinematics solveKinematics(const Document& doc, const Solution& solution,
                           const KinematicsOptions& options = {});

// The rate of an object's rotation at the drives' rpm (0 for racks and unplaced objects).
double objectRpm(const ObjectState* state, const std::vector<double>& driveRpms);

// Forms of a planetary set from the arriving form p. `take` is the set's take-up (0 without
// backlash); `driveForm` gives the form of the second drive of a member with role "input2".
struct PlanetaryForms {
  DriveForm sun, carrier, ring;
  Member output = Member::Ring;
};
PlanetaryForms planetaryForms(const DriveForm& p, const Roles& roles, int Ns, int Np, int Nr,
                              double take, const std::map<Member, DriveForm>& input2Forms,
                              int driveCount);
// A planet at position angle φ: its position form and rotation form.
PlanetState planetForms(const PlanetaryForms& set, double phi, int Ns, int Np, double q);

// Wheel B and the chain parameter of a chain or belt set from wheel A's form.
struct ChainPathAngles {
  double phiT = 0;  // tangent angle
  double WA = 0;    // wraps and straight run, in pitches
  double WB = 0;
  double L = 0;
};
struct ChainForms {
  DriveForm A, B, chainParam;
};
// NA, NB need not be whole: a flat belt passes its 2 mm step counts.
// Rollers seated (or belt teeth engaged) on either wheel when the chain parameter has the
// value `chainParam`: 0 without links.
int wheelsEngaged(const ChainPath& path, int count, double NA, double chainParam);

ChainForms chainForms(const DriveForm& A, double NA, double NB, double psi,
                      const ChainPathAngles& path);

}  // namespace cw
