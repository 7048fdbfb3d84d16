// The three themes' colour tables.
#include "core/views/theme_colours.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

constexpr ThemeColours kLight = {
    rgb8(248, 248, 248),        // background
    rgb8(68, 68, 68),           // text
    rgb8(221, 221, 221),        // control
    rgb8(68, 68, 68),           // controlText
    rgb8(129, 129, 129),        // controlDisabledText
    rgb8(221, 221, 221),        // radio
    rgb8(102, 102, 102),        // radioSelected
    rgb8(248, 248, 248),        // radioSelectedText
    rgb8(68, 68, 68),           // hover
    rgb8(248, 248, 248),        // hoverText
    rgb8(68, 68, 68, 0.55),     // list
    rgb8(68, 68, 68),           // listSelected
    rgb8(248, 248, 248),        // listSelectedText
    rgb8(154, 103, 0),          // warning
    rgb8(245, 179, 1),          // warningSheet
    rgb8(248, 248, 248),        // screen
    rgb8(238, 238, 238, 0.8),   // gearFill
    rgb8(118, 202, 255, 0.5),   // gearSelected
    rgb8(118, 202, 255, 0.35),  // gearHovered
    rgb8(238, 238, 238, 0.2),   // chainSelected
    rgb8(68, 68, 68),           // stroke
    rgb8(136, 136, 136),        // grid
    rgb8(192, 57, 43),          // accent
    rgb8(68, 68, 68),           // dimension
    rgb8(238, 238, 238),        // belt
    0.4,                        // beltOpacity
    0.75,                       // beltOpacitySelected
};

constexpr ThemeColours kBlueprint = {
    rgb8(0, 113, 184),          // background
    rgb8(254, 254, 254),        // text
    rgb8(63, 143, 208),         // control
    rgb8(254, 254, 254),        // controlText
    rgb8(178, 210, 236),        // controlDisabledText
    rgb8(55, 127, 198),         // radio
    rgb8(63, 143, 208),         // radioSelected
    rgb8(254, 254, 254),        // radioSelectedText
    rgb8(254, 254, 254),        // hover
    rgb8(0, 113, 184),          // hoverText
    rgb8(255, 255, 255, 0.55),  // list
    rgb8(254, 254, 254),        // listSelected
    rgb8(0, 113, 184),          // listSelectedText
    rgb8(245, 179, 1),          // warning
    rgb8(245, 179, 1),          // warningSheet
    rgb8(0, 113, 184),          // screen
    rgb8(0, 113, 184, 0.8),     // gearFill
    rgb8(51, 141, 204, 0.85),   // gearSelected
    rgb8(51, 141, 204, 0.6),    // gearHovered
    rgb8(0, 113, 184, 0.2),     // chainSelected
    rgb8(254, 254, 254),        // stroke
    rgb8(255, 255, 255),        // grid
    rgb8(255, 211, 77),         // accent
    rgb8(255, 255, 255),        // dimension
    rgb8(0, 40, 80),            // belt
    0.85,                       // beltOpacity
    0.85,                       // beltOpacitySelected
};

constexpr ThemeColours kDark = {
    rgb8(34, 34, 34),          // background
    rgb8(204, 204, 204),       // text
    rgb8(68, 68, 68),          // control
    rgb8(204, 204, 204),       // controlText
    rgb8(150, 150, 150),       // controlDisabledText
    rgb8(68, 68, 68),          // radio
    rgb8(136, 136, 136),       // radioSelected
    rgb8(34, 34, 34),          // radioSelectedText
    rgb8(204, 204, 204),       // hover
    rgb8(34, 34, 34),          // hoverText
    rgb8(136, 136, 136),       // list
    rgb8(204, 204, 204),       // listSelected
    rgb8(34, 34, 34),          // listSelectedText
    rgb8(245, 179, 1),         // warning
    rgb8(245, 179, 1),         // warningSheet
    rgb8(28, 28, 28),          // screen
    rgb8(48, 48, 48, 0.8),     // gearFill
    rgb8(70, 130, 170, 0.55),  // gearSelected
    rgb8(70, 130, 170, 0.35),  // gearHovered
    rgb8(48, 48, 48, 0.2),     // chainSelected
    rgb8(204, 204, 204),       // stroke
    rgb8(136, 136, 136),       // grid
    rgb8(232, 102, 79),        // accent
    rgb8(255, 255, 255),       // dimension
    rgb8(14, 14, 14),          // belt
    1,                         // beltOpacity
    1,                         // beltOpacitySelected
};

}  // namespace

const ThemeColours& themeColours(Theme theme) {
  switch (theme) {
    case Theme::Light:
      return kLight;
    case Theme::Dark:
      return kDark;
    case Theme::Blueprint:
      break;
  }
  return kBlueprint;
}

double relativeLuminance(const Rgba& colour) {
  auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

double contrastRatio(const Rgba& a, const Rgba& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace cw
