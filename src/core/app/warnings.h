// The user's words for the solver's findings.
#pragma once

#include <string>

#include "core/editor/units.h"
#include "core/sim/findings.h"

namespace cw {

// Here in cw_app, the lowest module that sees findings (cw_sim) and unit formatting (cw_editor).

// The one place a finding becomes text: a sentence without the warning sign, lengths in
// the context's display unit ("Primary wheel hub trimmed to Ø 29.01 mm: …", "… Ø 1.142 in: …").
std::string findingText(const Finding& finding, const UnitContext& units);

}  // namespace cw
