/*
 * Finds the wheels that need not be drawn, as one flag per wheel in drawing order. A first pass
 * sorts the wheels into stacks on a common centre and multiplies what the later ones let through.
 * A second pass walks from the topmost wheel down over a grid of screen cells, where each wheel is
 * first tested against the cover above it and then adds its own solid part. The second pass builds
 * on the first one's flags, so their order matters. Both round towards showing a wheel.
 */
#include "core/views/hidden_wheels.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

// Compared exactly, so even a tiny difference in angle counts as another position.
bool sameMap(const Transform& a, const Transform& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameHoles(const WheelCover& a, const WheelCover& b) {
  // Equal pointers, including two nulls, settle it without comparing commands; holes on one side
  // only are a mismatch.
  if (a.holes == b.holes) return true;
  return a.holes && b.holes && a.holes->sameCommands(*b.holes);
}

// Whether `over`, drawn later on the same centre, hides all that `under` draws.
bool hides(const WheelOnScreen& over, const WheelOnScreen& under) {
  const WheelCover& o = *over.cover;
  const WheelCover& u = *under.cover;
  // `find` passes only wheels with a cover, so the pointers are not checked here. A wheel with no
  // strength, or a ring, hides nothing on its centre.
  if (!(over.strength > 0) || o.ring) return false;
  const double solid = o.solid * over.scale - kHideMarginPx;
  const bool coversAll = solid >= u.reach * under.scale;
  // The same shape at the same map draws the same outline, so the solid part then only has to
  // reach the lower wheel's `inner` radius instead of its full `reach`.
  const bool repeats = o.shape && o.shape == u.shape && sameMap(over.spin, under.spin) &&
                       solid >= u.inner * under.scale;
  // With other holes, the lower wheel could show through the upper one's openings.
  return (coversAll || repeats) && sameHoles(o, u);
}

}  // namespace

const std::vector<std::uint8_t>& HiddenWheels::find(const std::vector<WheelOnScreen>& wheels,
                                                    double stageWidth, double stageHeight) {
  // The result lives in this member and the next call overwrites it, so a caller that needs it
  // longer must copy it.
  hidden_.assign(wheels.size(), 0);
  order_.clear();
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (wheels[i].cover && std::isfinite(wheels[i].spin.tx) && std::isfinite(wheels[i].spin.ty) &&
        wheels[i].scale > 0)
      order_.push_back(i);
  // Stacks on one centre next to each other, each in drawing order.
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    // The filter above keeps NaN centres out, which would break the ordering that std::sort
    // requires. Comparing indices last keeps each stack in drawing order.
    const Transform& p = wheels[a].spin;
    const Transform& q = wheels[b].spin;
    if (p.tx != q.tx) return p.tx < q.tx;
    if (p.ty != q.ty) return p.ty < q.ty;
    return a < b;
  });
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const WheelOnScreen& under = wheels[order_[k]];
    double through = 1;
    // Only a limited number of following wheels is examined, which bounds the work in a tall
    // stack; a wheel hidden only by later ones stays unflagged in this pass.
    const std::size_t end = std::min(order_.size(), k + 1 + kHideLookahead);
    for (std::size_t m = k + 1; m < end; ++m) {
      const WheelOnScreen& over = wheels[order_[m]];
      // The order is sorted by centre, so the first different centre ends the stack.
      if (over.spin.tx != under.spin.tx || over.spin.ty != under.spin.ty) break;
      if (!hides(over, under)) continue;
      // Two covers of strength 0.5 let 0.5 · 0.5 = 0.25 through; strengths above 1 count as 1, so
      // the product never turns negative.
      through *= 1 - std::min(1.0, over.strength);
      if (through < kHiddenShare) {
        hidden_[order_[k]] = 1;
        break;
      }
    }
  }
  if (stageWidth > 0 && stageHeight > 0 && std::isfinite(stageWidth) && std::isfinite(stageHeight))
    findCovered(wheels, stageWidth, stageHeight);
  return hidden_;
}

// Fills `span` with half-open column and row ranges cut to the stage, and returns false if nothing
// is left. Clamping before the cast keeps a huge radius from overflowing int.
bool HiddenWheels::cellSpan(double cx, double cy, double radius, int span[4]) const {
  const double c0 = std::floor((cx - radius) / kCoverCellPx);
  const double c1 = std::floor((cx + radius) / kCoverCellPx) + 1;
  const double r0 = std::floor((cy - radius) / kCoverCellPx);
  const double r1 = std::floor((cy + radius) / kCoverCellPx) + 1;
  span[0] = static_cast<int>(std::clamp(c0, 0.0, static_cast<double>(columns_)));
  span[1] = static_cast<int>(std::clamp(c1, 0.0, static_cast<double>(columns_)));
  span[2] = static_cast<int>(std::clamp(r0, 0.0, static_cast<double>(rows_)));
  span[3] = static_cast<int>(std::clamp(r1, 0.0, static_cast<double>(rows_)));
  return span[0] < span[1] && span[2] < span[3];
}

void HiddenWheels::findCovered(const std::vector<WheelOnScreen>& wheels, double width,
                               double height) {
  // Far beyond any screen: such a stage is not counted in cells.
  if (width > 1e5 || height > 1e5) return;
  columns_ = static_cast<int>(std::ceil(width / kCoverCellPx));
  rows_ = static_cast<int>(std::ceil(height / kCoverCellPx));
  // Every cell starts at 1, letting everything through, and each covering wheel multiplies it
  // down.
  through_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 1.0f);
  // The distance from `at` to the nearest point of an interval, zero inside it; `far` gives the
  // distance to its more remote end.
  const auto gap = [](double lo, double hi, double at) {
    return at < lo ? lo - at : at > hi ? at - hi : 0.0;
  };
  const auto far = [](double lo, double hi, double at) {
    return std::max(std::abs(lo - at), std::abs(hi - at));
  };
  int span[4];
  // Walking from the last drawn wheel down means the grid holds just the cover lying above the
  // wheel being tested.
  for (std::size_t k = wheels.size(); k-- > 0;) {
    const WheelOnScreen& w = wheels[k];
    if (hidden_[k] || !w.cover || !(w.scale > 0) || !std::isfinite(w.scale) ||
        !std::isfinite(w.spin.tx) || !std::isfinite(w.spin.ty))
      continue;
    const double cx = w.spin.tx, cy = w.spin.ty;
    // Hidden when no cell its drawing touches lets enough through.
    const double reach = w.cover->reach * w.scale;
    bool shows = false;
    // A wheel that touches no cell of the stage leaves `shows` false, so it is flagged as hidden
    // too.
    if (cellSpan(cx, cy, reach, span)) {
      for (int r = span[2]; r < span[3] && !shows; ++r) {
        const double dy = gap(r * kCoverCellPx, (r + 1) * kCoverCellPx, cy);
        const float* row = &through_[static_cast<std::size_t>(r) * columns_];
        for (int c = span[0]; c < span[1]; ++c) {
          if (row[c] < kHiddenShare) continue;
          const double dx = gap(c * kCoverCellPx, (c + 1) * kCoverCellPx, cx);
          // The cell counts as touched if its nearest point lies within reach.
          if (dx * dx + dy * dy <= reach * reach) {
            shows = true;
            break;
          }
        }
      }
    }
    if (!shows) {
      // A hidden wheel is skipped before it adds cover, since it will not be drawn to hide
      // anything.
      hidden_[k] = 1;
      continue;
    }
    // Its solid part, short of the margin on both edges, covers the cells wholly inside it.
    if (!(w.strength > 0)) continue;
    const double outer = w.cover->solid * w.scale - kHideMarginPx;
    // The open middle is widened by the margin just as the outer edge is drawn in; zero means a
    // full disc.
    const double inner = w.cover->open > 0 ? w.cover->open * w.scale + kHideMarginPx : 0;
    if (!(outer > inner) || !cellSpan(cx, cy, outer, span)) continue;
    const float keep = static_cast<float>(1 - std::min(1.0, w.strength));
    for (int r = span[2]; r < span[3]; ++r) {
      const double y0 = r * kCoverCellPx, y1 = y0 + kCoverCellPx;
      const double dyFar = far(y0, y1, cy), dyNear = gap(y0, y1, cy);
      float* row = &through_[static_cast<std::size_t>(r) * columns_];
      for (int c = span[0]; c < span[1]; ++c) {
        const double x0 = c * kCoverCellPx, x1 = x0 + kCoverCellPx;
        const double dxFar = far(x0, x1, cx), dxNear = gap(x0, x1, cx);
        // The farthest corner must lie inside the outer circle and the nearest point outside the
        // inner one. A cell only partly covered keeps its value, so what shows through there is
        // not lost.
        if (dxFar * dxFar + dyFar * dyFar <= outer * outer &&
            dxNear * dxNear + dyNear * dyNear >= inner * inner)
          row[c] *= keep;
      }
    }
  }
}

}  // namespace cw
