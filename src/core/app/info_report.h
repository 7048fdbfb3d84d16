// The report of `cogwright-cli info` as JSON.
#pragma once

#include "core/model/document.h"
#include "core/model/json.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// solutionReport, then per object with findings its texts in the document's unit system
// ("warnings") and their findingKey in the same order ("warningKinds").
Json infoReport(const Document& doc, const Solution& geo, const Kinematics& kin);

}  // namespace cw
