// Loads and forces: drive 1's torque or power carried through the train as ideal torque,
// split at branches by load share, with the tooth forces of every mesh.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

struct DriveRequirement {
  double torque = 0;  // N·m
  double power = 0;   // W
};

struct DriveLoadRecord {
  double torque = 0;
  double power = 0;
  std::optional<DriveRequirement> required;  // a second drive's member
};

struct LoadLink {
  int childId = 0;
  double share = 0;
  Connection kind = Connection::Mesh;
  double T = 0;  // torque passed into the child, N·m
  // Tooth forces of a mesh with pair data and a working pressure angle, N; none for an axle,
  // and for a pair whose shifts leave it no working angle (ShiftsTooNegative).
  std::optional<double> Ft, Fr, Fa, Fn;
  bool balanced = false;  // double helical and herringbone teeth cancel their axial force
};

struct MemberTorques {
  double sun = 0, ring = 0, carrier = 0;
};

struct ObjectLoad {
  double Tin = 0;
  double Fin = 0;  // racks only
  double Tout = 0;
  double power = 0;
  std::vector<LoadLink> links;
  std::optional<LoadLink> parentLink;
  // Chain and belt sets.
  std::optional<double> tension, TB, shaftLoad;
  // Planetary sets.
  std::optional<MemberTorques> members;
  std::optional<Member> outputMember;
  std::optional<double> planetForce;
};

struct Forces {
  std::vector<DriveLoadRecord> drives;
  std::map<int, ObjectLoad> byId;
};

// Each child's share of its parent's torque: given shares as given, the rest split equally.
std::map<int, double> loadShares(const Document& doc, int parentId);

Forces computeForces(const Document& doc, const Solution& solution, const Kinematics& kin);

}  // namespace cw
