// The user's words for the solver's findings: the info box, the panel, the CLI and its
// report all take them from here.
#pragma once

#include <string>
#include <vector>

#include "core/editor/units.h"
#include "core/model/document.h"
#include "core/sim/findings.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// Here in cw_app, the lowest module that sees findings (cw_sim) and unit formatting (cw_editor).

// The one place a finding becomes text: a sentence without the warning sign, lengths in
// the context's display unit ("Primary wheel hub trimmed to Ø 29.01 mm: …", "… Ø 1.142 in: …").
std::string findingText(const Finding& finding, const UnitContext& units);

// The texts of an object's findings in the document's unit system, in the order found;
// empty for an object without any.
std::vector<std::string> warningTexts(const Document& doc, const Solution& geo, int id);

}  // namespace cw
