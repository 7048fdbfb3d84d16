// What the painter and the hit test are told about the view: the theme and the display
// switches that are off, as typed values made once when the settings change.
#pragma once

#include <string_view>

#include "core/model/document.h"
#include "core/views/scene_tree.h"

namespace cw {

struct ViewLook {
  Theme theme = Theme::Blueprint;
  DisplaySwitches hidden = 0;
  bool operator==(const ViewLook&) const = default;
};

// The look of the document's view settings: the one place they are read for painting.
ViewLook viewLook(const ViewSettings& settings);

// The look stored as text under the view-class key before any document is loaded ("dark
// hide-grid …": the first theme word, the switches named; unknown words are ignored, blueprint
// when no theme is named).
ViewLook storedViewLook(std::string_view classes);

}  // namespace cw
