// The style table a painter applies to the scene: per element, from its classes and its
// ancestors' classes, the fill, stroke, widths, dashes and opacity in a theme; and which
// elements the display switches hide.
#pragma once

#include <optional>
#include <string>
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
  std::optional<Rgba> fill;    // none: not filled
  std::string fillRef;         // a paint server id ("rackwin3_k1f") that replaces `fill`
  std::optional<Rgba> stroke;  // none: not stroked
  std::string strokeRef;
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

// The element's own style. Opacities of groups are separate: the painter multiplies the
// opacity of each group it enters.
PaintStyle paintStyle(const SceneNode& node, const StyleState& state);

// The theme variable a style names, resolved (undefined ones give the fallback).
Rgba themeColour(Theme theme, std::string_view variable, Rgba fallback = {});

// Whether the display switches on the root ("hide-grid", "hide-guides", "hide-labels",
// "hide-marks", "hide-curves", "hide-nodes", "hide-loa", space separated) leave the element
// and all its ancestors shown. The `nodes` group of an object that is not `related` is
// always hidden.
bool isDisplayed(const SceneNode& node, std::string_view rootClasses);

}  // namespace cw
