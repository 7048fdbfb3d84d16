// Display classes from the view settings.
#include "core/app/display_classes.h"

#include <sstream>
#include <string_view>

namespace cw {

namespace {

constexpr std::string_view kSwitchClasses[] = {"hide-grid",  "hide-guides", "hide-labels",
                                               "hide-marks", "hide-curves", "hide-nodes",
                                               "hide-loa"};

bool isThemeWord(std::string_view w) { return w == "light" || w == "blueprint" || w == "dark"; }

}  // namespace

std::string displayClasses(const ViewSettings& s) {
  std::string out(keyOf(s.theme));
  const bool off[] = {!s.grid,       !s.guides,      !s.labels,      !s.centerMarks,
                      !s.curveTypes, !s.bezierNodes, !s.lineOfAction};
  for (std::size_t i = 0; i < std::size(kSwitchClasses); ++i)
    if (off[i]) {
      out += ' ';
      out += kSwitchClasses[i];
    }
  return out;
}

std::string initialViewClasses(KeyValueStorage& storage) {
  const std::optional<std::string> stored = storage.get(kViewClassKey);
  std::string theme;
  bool present[std::size(kSwitchClasses)] = {};
  if (stored) {
    std::istringstream words(*stored);
    std::string w;
    while (words >> w) {
      if (isThemeWord(w) && theme.empty()) theme = w;
      for (std::size_t i = 0; i < std::size(kSwitchClasses); ++i)
        if (w == kSwitchClasses[i]) present[i] = true;
    }
  }
  std::string out = theme.empty() ? "blueprint" : theme;
  for (std::size_t i = 0; i < std::size(kSwitchClasses); ++i)
    if (present[i]) {
      out += ' ';
      out += kSwitchClasses[i];
    }
  return out;
}

}  // namespace cw
