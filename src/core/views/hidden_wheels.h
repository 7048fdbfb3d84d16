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

// The side of the square cells in which the stage counts the covers over each spot.
// Small enough that a planet's or a rim's solid part, a few dozen pixels across, holds
// whole cells.
inline constexpr double kCoverCellPx = 8;

class HiddenWheels {
 public:
  // Per wheel, whether the wheels after it hide it. A wheel hides an earlier one on exactly
  // the same centre with the same holes when its solid part reaches past all of the other's
  // drawing, or when both have the same shape and turn (the later one repeats every edge)
  // and its solid part reaches past the other's label. Each hiding wheel lets through
  // 1 − strength of what lies under it. Keeps its storage, so a frame allocates nothing.
  //
  // Given the stage's size in device pixels, a wheel is also hidden when every cell of the
  // stage its drawing touches lies wholly (with the margin) in the solid parts of wheels
  // drawn after it and left in, wherever their centres: a thousand planetary sets stacked
  // on one axle, rings and planets over each other at every turn. Parts beyond the stage
  // show nothing, so a wheel wholly off the stage is hidden too.
  const std::vector<std::uint8_t>& find(const std::vector<WheelOnScreen>& wheels,
                                        double stageWidth = 0, double stageHeight = 0);

 private:
  void findCovered(const std::vector<WheelOnScreen>& wheels, double width, double height);
  // Cells of the stage as [c0, c1) × [r0, r1) that a disc of `radius` about `centre` touches.
  bool cellSpan(double cx, double cy, double radius, int span[4]) const;

  std::vector<std::size_t> order_;
  std::vector<std::uint8_t> hidden_;
  // Per cell of the stage, the share of what lies under it that the solid parts drawn so far
  // (from the last wheel back) let through.
  std::vector<float> through_;
  int columns_ = 0, rows_ = 0;
};

}  // namespace cw
