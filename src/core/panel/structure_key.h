// The text that changes exactly when the side panel's set of document rows must change.
#pragma once

#include <string>

#include "core/model/document.h"
#include "core/model/view_state.h"

namespace cw {

// "2d" or "3d".
std::string viewModeKey(ViewMode mode);

std::string structureKey(const Document& doc, ViewMode mode);

}  // namespace cw
