// The scene step of the solve fuzzer. The solve target links the simulation only, so this
// is empty until the scene's sync is linked in here.
#pragma once

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

inline void syncSceneForFuzzing(const Document&, const Solution&, const Kinematics&) {}

}  // namespace cw
