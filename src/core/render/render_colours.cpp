// The 3D palette of each theme.
#include "core/render/render_colours.h"

namespace cw {

namespace {

// Works on a copy, so the theme's own table keeps its alpha.
Rgba withAlpha(Rgba c, double a) {
  c.a = a;
  return c;
}

}  // namespace

SolidColours solidColours(Theme theme) {
  const ThemeColours& t = themeColours(theme);
  SolidColours c;
  // Only the light theme's alpha is replaced; any other keeps the one in its table.
  c.fill = theme == Theme::Light ? withAlpha(t.gearFill, 0.35) : t.gearFill;
  c.selected = t.gearSelected;
  c.stroke = t.stroke;
  c.grid = withAlpha(t.grid, 0.2);
  c.accent = withAlpha(t.accent, 0.85);
  c.belt = withAlpha(t.belt, 0.55);
  return c;
}

}  // namespace cw
