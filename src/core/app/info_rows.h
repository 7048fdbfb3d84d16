// The info box's rows for one object: place and speed, geometry, 3D form, meshes, loads and
// tooth forces, as texts in the document's unit system.
#pragma once

#include "core/editor/rows.h"
#include "core/model/document.h"
#include "core/sim/forces.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// The class a value carries when it is out of its sound range (a contact ratio below 1).
inline constexpr const char* kInfoWarn = "warn";

// Empty for an id that is not a placed object. Every number that does not exist or is not
// finite reads "—"; torques, forces and powers are shown as magnitudes.
InfoList infoRows(const Document& doc, const Solution& geo, const Kinematics& kin,
                  const Forces& forces, int id);

}  // namespace cw
