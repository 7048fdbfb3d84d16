// Which wheels of a stack on one centre are hidden by the wheels drawn after them, so that a
// painter can leave them out: a thousand gears on one shaft would otherwise fill the stack's
// whole area a thousand times a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/bezier.h"
#include "core/views/scene_tree.h"

namespace cw {

// One wheel as a painter is about to draw it.
struct WheelOnScreen {
  const WheelCover* cover = nullptr;  // null: drawn whatever lies over it, and hides nothing
  Transform spin;                     // the map from the turning body's units to device pixels
  double scale = 0;                   // device pixels per unit
  double strength = 0;  // the opacity of its body fill as drawn (0 when the body is not drawn)
};

// How far inside a cover's solid part another wheel's drawing must end, in device pixels:
// room for half a stroke and the smoothing of both edges.
inline constexpr double kHideMarginPx = 3;
// A wheel counts as hidden once the covers over it let through less than this share of it:
// under half a level in 255 of any colour it could show.
inline constexpr double kHiddenShare = 1.0 / 512;
// How many later wheels on the same centre are looked at for one wheel.
inline constexpr std::size_t kHideLookahead = 256;

class HiddenWheels {
 public:
  // Per wheel, whether the wheels after it hide it. A wheel hides an earlier one on exactly
  // the same centre with the same holes when its solid part reaches past all of the other's
  // drawing, or when both have the same shape and turn (the later one repeats every edge)
  // and its solid part reaches past the other's label. Each hiding wheel lets through
  // 1 − strength of what lies under it. Keeps its storage, so a frame allocates nothing.
  const std::vector<std::uint8_t>& find(const std::vector<WheelOnScreen>& wheels);

 private:
  std::vector<std::size_t> order_;
  std::vector<std::uint8_t> hidden_;
};

}  // namespace cw
