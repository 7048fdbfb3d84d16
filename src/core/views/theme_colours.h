// The three colour themes as named variables, and reading CSS colour texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/enums.h"

namespace cw {

struct ThemeVariable {
  const char* name;   // "--bg", "--stroke", …
  const char* light;  // nullptr: not defined in that theme
  const char* blueprint;
  const char* dark;
};

// Every variable in table order.
const std::vector<ThemeVariable>& themeVariables();

// The variable's value in the theme; none when the theme leaves it undefined.
std::optional<std::string> themeValue(Theme theme, std::string_view name);

// "light", "blueprint", "dark".
const char* themeClass(Theme theme);

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
};

// Any CSS colour text (names, #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl(), hsla())
// as components from 0 to 1. Empty text gives the fallback; text that is no colour reads
// as opaque black.
Rgba parseColour(std::string_view text, Rgba fallback = {});

}  // namespace cw
