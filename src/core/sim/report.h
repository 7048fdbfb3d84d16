// The headless report of a solved document: derived numbers of every object and mesh.
#pragma once

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// Lengths in millimetres, angles in radians, rpm of drive 1's speed; objects and meshes
// keyed by id (meshes by their child), warnings by object; the loads (N·m, N, W, signed)
// per object and per drive.
Json solutionReport(const Document& doc, const Solution& geo, const Kinematics& kin);

}  // namespace cw
