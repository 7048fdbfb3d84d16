// The view's look from the settings and from its stored text.
#include "core/views/view_look.h"

#include <algorithm>
#include <utility>

namespace cw {

ViewLook viewLook(const Settings& s) {
  ViewLook look;
  look.theme = s.theme;
  const std::pair<bool, DisplaySwitch> switches[] = {
      {s.grid, kHideGrid},         {s.guides, kHideGuides},     {s.labels, kHideLabels},
      {s.centerMarks, kHideMarks}, {s.curveTypes, kHideCurves}, {s.bezierNodes, kHideNodes},
      {s.lineOfAction, kHideLoa}};
  for (const auto& [on, bit] : switches)
    if (!on) look.hidden |= bit;
  return look;
}

ViewLook storedViewLook(std::string_view classes) {
  const std::pair<std::string_view, DisplaySwitch> switches[] = {
      {"hide-grid", kHideGrid},   {"hide-guides", kHideGuides}, {"hide-labels", kHideLabels},
      {"hide-marks", kHideMarks}, {"hide-curves", kHideCurves}, {"hide-nodes", kHideNodes},
      {"hide-loa", kHideLoa}};
  const std::pair<std::string_view, Theme> themes[] = {
      {"light", Theme::Light}, {"blueprint", Theme::Blueprint}, {"dark", Theme::Dark}};
  ViewLook look;
  bool themed = false;
  std::size_t i = 0;
  while (i < classes.size()) {
    const std::size_t j = std::min(classes.find(' ', i), classes.size());
    const std::string_view word = classes.substr(i, j - i);
    for (const auto& [name, bit] : switches)
      if (word == name) look.hidden |= bit;
    for (const auto& [name, theme] : themes)
      if (word == name && !themed) {
        look.theme = theme;
        themed = true;
      }
    i = j + 1;
  }
  return look;
}

}  // namespace cw
