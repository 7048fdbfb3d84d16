// The style table a painter applies to the scene: per style role and object state, the fill,
// stroke, widths, dashes and opacity in a theme, resolved once per theme; and which elements
// the display switches hide.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/model/enums.h"
#include "core/views/scene_tree.h"
#include "core/views/theme_colours.h"

namespace cw {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round };

// Widths and dashes are in screen pixels (multiply by the world length of a pixel, `--px`)
// plus a part in world units for the few strokes sized in millimetres.
struct PaintStyle {
  std::optional<Rgba> fill;    // none: not filled (a paint server on the node replaces it)
  std::optional<Rgba> stroke;  // none: not stroked
  double strokePx = 0;
  double strokeWorld = 0;
  std::vector<double> dashPx;
  std::vector<double> dashWorld;
  double opacity = 1;  // of the element (a group's applies to all it holds)
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  bool evenOdd = false;
  bool pointer = true;  // takes part in hit tests
  double gripPx = 0;    // an invisible stroke that widens the grip (tooth-0 markers)
  bool drawn = true;    // false: the element is not painted at all ("rim" curves)
};

struct StyleState {
  Theme theme = Theme::Blueprint;
  std::optional<int> hoveredId;  // the object under the pointer
  bool animationStopped = true;
};

// The state of the object a node belongs to, as far as its colours go.
enum class StyleVariant { Normal, Selected, Hovered };

// The table row of a role in a theme and object state. The grip of tooth-0 markers is in the
// table; it applies only while the animation is stopped. Resolved on first use per theme and
// kept: a frame looks styles up, it never builds them.
const PaintStyle& resolvedStyle(Theme theme, StyleRole role, StyleVariant variant);

// A gradient stop's colour in the theme and state.
Rgba stopColour(Theme theme, StopColour colour, StyleVariant variant);

// The variant of an object group: selected, else hovered, else normal.
StyleVariant variantOf(const SceneNode* objectGroup, std::optional<int> hoveredId);

// The element's own style, the table row of its role in its object's state. Opacities of
// groups are separate: the painter multiplies the opacity of each group it enters.
PaintStyle paintStyle(const SceneNode& node, const StyleState& state);

// Whether the display switches leave the node itself shown: its own switch, and for the
// `nodes` group of an object that is not `related`, hidden always. The painter applies it
// node by node on its way down; `isDisplayed` checks the node and all its ancestors.
bool shownBySwitches(const SceneNode& node, DisplaySwitches switches, bool objectRelated);
bool isDisplayed(const SceneNode& node, DisplaySwitches switches);

}  // namespace cw
