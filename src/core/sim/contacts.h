// Live tooth contacts of a mesh at the current drive angles, for the line of action and
// the contact points on the stage and the contact count in the info box.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

struct MeshContacts {
  std::vector<Point> points;  // world coordinates
  Point lineStart;            // the line of action from its start to its end
  Point lineEnd;
};

// Contacts of the mesh whose child is `childId` at drive angles `thetas`; `offset` turns
// the reference wheel (the 3D view's twist of helical teeth at a height). None when the
// mesh has no pair data or either wheel is not placed.
std::optional<MeshContacts> meshContacts(const Document& doc, const Solution& geo,
                                         const Kinematics& kin, int childId,
                                         const std::vector<double>& thetas, double offset = 0);

// The tooth contacts of a planetary set (both meshes of every planet) at drive angles
// `thetas`, its loaded flanks judged by the sun's turn against the carrier at `dirs`; none
// while lost motion holds the set inside its band.
int planetaryContacts(const ObjectGeometry& geo, const ObjectState& state,
                      const std::vector<double>& thetas, const std::vector<double>& dirs);

// An object's speed as a ratio to drive 1 (none while drive 1 stands).
std::optional<double> ratioToDrive1(const ObjectState* state, const std::vector<double>& rpms);

}  // namespace cw
