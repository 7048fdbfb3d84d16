// The headless report of a solved document: derived numbers of every object and mesh.
#pragma once

#include <string>

#include "core/model/document.h"
#include "core/model/json.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// Lengths in millimetres, angles in radians, rpm of drive 1's speed; objects and meshes
// keyed by id (meshes by their child); the loads (N·m, N, W, signed) per object and per
// drive. A mesh whose shifts leave it no working pressure angle has none (null, as every
// number the solve has none for) and its link no tooth forces: the link leaves them out, as an
// axle's does. The warnings are words, which this module cannot write: infoReport
// (core/app/warnings.h) adds them.
Json solutionReport(const Document& doc, const Solution& geo, const Kinematics& kin);

// Appends to a record (a JSON object) whose keys are known to be new: the record's own
// insertion looks every key up first, which makes a report of n objects cost n².
void appendNew(Json& record, std::string key, Json value);

}  // namespace cw
