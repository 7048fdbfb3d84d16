// The theme and display-switch classes of the window's root element, and their stored copy.
#pragma once

#include <string>

#include "core/model/document.h"
#include "core/platform/platform.h"

namespace cw {

inline constexpr const char* kViewClassKey = "cw3.viewclass";

// The theme ("light", "blueprint", "dark") followed by "hide-grid", "hide-guides",
// "hide-labels", "hide-marks", "hide-curves", "hide-nodes", "hide-loa" for each switch that
// is off, separated by single spaces.
std::string displayClasses(const ViewSettings& settings);

// The classes to paint with before any document is loaded: the stored list, keeping only
// the words above and exactly one theme ("blueprint" when none is stored or storage fails).
std::string initialViewClasses(KeyValueStorage& storage);

}  // namespace cw
