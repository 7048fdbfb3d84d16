#include "core/views/hidden_wheels.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {

bool sameMap(const Transform& a, const Transform& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameHoles(const WheelCover& a, const WheelCover& b) {
  if (a.holes == b.holes) return true;
  return a.holes && b.holes && a.holes->sameCommands(*b.holes);
}

// Whether `over`, drawn later on the same centre, hides all that `under` draws.
bool hides(const WheelOnScreen& over, const WheelOnScreen& under) {
  const WheelCover& o = *over.cover;
  const WheelCover& u = *under.cover;
  if (!(over.strength > 0)) return false;
  const double solid = o.solid * over.scale - kHideMarginPx;
  const bool coversAll = solid >= u.reach * under.scale;
  const bool repeats = o.shape && o.shape == u.shape && sameMap(over.spin, under.spin) &&
                       solid >= u.inner * under.scale;
  return (coversAll || repeats) && sameHoles(o, u);
}

}  // namespace

const std::vector<std::uint8_t>& HiddenWheels::find(const std::vector<WheelOnScreen>& wheels) {
  hidden_.assign(wheels.size(), 0);
  order_.clear();
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (wheels[i].cover && std::isfinite(wheels[i].spin.tx) && std::isfinite(wheels[i].spin.ty) &&
        wheels[i].scale > 0)
      order_.push_back(i);
  // Stacks on one centre next to each other, each in drawing order.
  std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    const Transform& p = wheels[a].spin;
    const Transform& q = wheels[b].spin;
    if (p.tx != q.tx) return p.tx < q.tx;
    if (p.ty != q.ty) return p.ty < q.ty;
    return a < b;
  });
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const WheelOnScreen& under = wheels[order_[k]];
    double through = 1;
    const std::size_t end = std::min(order_.size(), k + 1 + kHideLookahead);
    for (std::size_t m = k + 1; m < end; ++m) {
      const WheelOnScreen& over = wheels[order_[m]];
      if (over.spin.tx != under.spin.tx || over.spin.ty != under.spin.ty) break;
      if (!hides(over, under)) continue;
      through *= 1 - std::min(1.0, over.strength);
      if (through < kHiddenShare) {
        hidden_[order_[k]] = 1;
        break;
      }
    }
  }
  return hidden_;
}

}  // namespace cw
