// The view's look from the settings and from its stored text.
#include "core/views/view_look.h"

#include <algorithm>
#include <utility>

namespace cw {

ViewLook viewLook(const ViewSettings& s) {
  ViewLook look;
  look.theme = s.theme;
  // Bit i stands for entry i of kStageSwitches and is set when that switch is off: if only the
  // third is off, hidden is 4. storedViewLook numbers its bits the same way, so looks from both
  // sources compare equal.
  for (std::size_t i = 0; i < std::size(kStageSwitches); ++i)
    if (!(s.*kStageSwitches[i].shown)) look.hidden |= 1u << i;
  return look;
}

ViewLook storedViewLook(std::string_view classes) {
  const std::pair<std::string_view, Theme> themes[] = {
      {"light", Theme::Light}, {"blueprint", Theme::Blueprint}, {"dark", Theme::Dark}};
  ViewLook look;
  bool themed = false;
  std::size_t i = 0;
  while (i < classes.size()) {
    // The last word has no space after it; the minimum turns npos into the text's end.
    const std::size_t j = std::min(classes.find(' ', i), classes.size());
    const std::string_view word = classes.substr(i, j - i);
    for (std::size_t k = 0; k < std::size(kStageSwitches); ++k)
      if (word == kStageSwitches[k].hideWord) look.hidden |= 1u << k;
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
