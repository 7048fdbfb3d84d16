// The colours of the light, blueprint and dark themes: one constant table per theme, read
// through typed fields.
#pragma once

#include "core/model/enums.h"

namespace cw {

// Components from 0 to 1.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
};

// A colour of 8-bit channels, the alpha as a fraction.
constexpr Rgba rgb8(int r, int g, int b, double a = 1) {
  return {r / 255.0, g / 255.0, b / 255.0, a};
}

struct ThemeColours {
  // The window and the side panel.
  Rgba background;
  Rgba text;
  Rgba control;
  Rgba controlText;
  Rgba controlDisabledText;  // a disabled button's text: weaker than its text, still legible
  Rgba radio;
  Rgba radioSelected;
  Rgba radioSelectedText;
  Rgba hover;
  Rgba hoverText;
  Rgba list;  // notes and the object list's lines
  Rgba listSelected;
  Rgba listSelectedText;
  Rgba warning;       // on the panel's background
  Rgba warningSheet;  // on the info box's sheet
  // The stage.
  Rgba screen;
  Rgba gearFill;
  Rgba gearSelected;
  Rgba gearHovered;
  Rgba chainSelected;  // a selected chain's links
  Rgba stroke;
  Rgba grid;
  Rgba accent;  // a chain's or belt's pitch path
  Rgba dimension;
  Rgba belt;
  double beltOpacity = 1;
  double beltOpacitySelected = 1;
};

const ThemeColours& themeColours(Theme theme);

// WCAG 2's relative luminance of a colour (its alpha ignored) and the contrast ratio of two
// colours, from 1 (the same) to 21 (black and white).
double relativeLuminance(const Rgba& colour);
double contrastRatio(const Rgba& a, const Rgba& b);

}  // namespace cw
