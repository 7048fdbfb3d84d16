// Display classes from the view settings.
#include "core/app/display_classes.h"

#include <sstream>
#include <string_view>

namespace cw {

namespace {

// Turns the view settings into a space-separated class list and reads such a list back from
// storage. Both directions walk kStageSwitches, so the hide words come out in table order whatever
// order they were stored in.
bool isThemeWord(std::string_view w) { return w == "light" || w == "blueprint" || w == "dark"; }

}  // namespace

std::string displayClasses(const ViewSettings& s) {
  std::string out(keyOf(s.theme));
  for (const StageSwitch& sw : kStageSwitches)
    if (!(s.*sw.shown)) {
      out += ' ';
      out += sw.hideWord;
    }
  return out;
}

std::string initialViewClasses(KeyValueStorage& storage) {
  const std::optional<std::string> stored = storage.get(kViewClassKey);
  std::string theme;
  // One flag per switch drops duplicates and unknown words: stored "hide-grid dark foo light
  // hide-grid" gives "dark hide-grid", since the first theme word wins.
  bool present[std::size(kStageSwitches)] = {};
  if (stored) {
    std::istringstream words(*stored);
    std::string w;
    while (words >> w) {
      if (isThemeWord(w) && theme.empty()) theme = w;
      for (std::size_t i = 0; i < std::size(kStageSwitches); ++i)
        if (w == kStageSwitches[i].hideWord) present[i] = true;
    }
  }
  std::string out = theme.empty() ? "blueprint" : theme;
  for (std::size_t i = 0; i < std::size(kStageSwitches); ++i)
    if (present[i]) {
      out += ' ';
      out += kStageSwitches[i].hideWord;
    }
  return out;
}

}  // namespace cw
