// Backing store sizes.
#include "core/render/frame_size.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"

namespace cw {

namespace {

// The negated test sends NaN, zero and negative sizes to 1, so a collapsed layout still yields a
// drawable pixel.
int pixelsOf(double css, double ratio) {
  const double px = roundHalfUp(css * ratio);
  // Far beyond any surface a GL context can allocate; keeps the conversion defined.
  if (!(px >= 1)) return 1;
  return static_cast<int>(std::min(px, 65536.0));
}

}  // namespace

FrameSize frameSize(const SurfaceLayout& layout, DevicePixels current,
                    std::optional<DevicePixels> fixed) {
  FrameSize size;
  const double dpr = layout.devicePixelRatio;
  // A zero, negative or non-finite ratio falls back to 1; a ratio of 3 is cut to 2.
  size.ratio = dpr > 0 && std::isfinite(dpr) ? std::min(dpr, kMaxPixelRatio) : 1;
  if (fixed) {
    size.draw = {std::max(1, fixed->width), std::max(1, fixed->height)};
  } else {
    size.draw = {pixelsOf(layout.cssWidth, size.ratio), pixelsOf(layout.cssHeight, size.ratio)};
  }
  size.backing = size.draw;
  // With 800×600 held and 500×700 to draw, the backing becomes 800×700 while the viewport stays
  // 500×700.
  if (layout.shared) {
    size.backing.width = std::max(size.backing.width, current.width);
    size.backing.height = std::max(size.backing.height, current.height);
  }
  return size;
}

}  // namespace cw
