// The colours of the 3D drawing, taken from the theme's colour table.
#pragma once

#include "core/model/enums.h"
#include "core/views/theme_colours.h"

namespace cw {

struct SolidColours {
  Rgba fill;      // solids
  Rgba selected;  // the selected object's solids
  Rgba stroke;    // feature edges and decorations
  Rgba grid;
  Rgba accent;  // the line of action and its contact points
  Rgba belt;
};

// The theme's stage colours as the 3D view uses them: the light theme's solids lighter and
// more see-through than its 2D bodies (alpha 0.35), the grid faint (alpha 0.2), the accent
// at 0.85 and belts at 0.55, so solids overlapping in depth stay readable.
SolidColours solidColours(Theme theme);

}  // namespace cw
