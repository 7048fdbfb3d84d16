// How many pixels a frame is drawn at: the surface's layout size times its device pixel
// ratio, the ratio capped at 2 because finer pixels cost fill time and show nothing more.
#pragma once

#include <optional>

namespace cw {

struct DevicePixels {
  int width = 0;
  int height = 0;
  bool operator==(const DevicePixels&) const = default;
};

// The surface as the host lays it out.
struct SurfaceLayout {
  double cssWidth = 0;  // device-independent pixels
  double cssHeight = 0;
  double devicePixelRatio = 1;
  bool shared = false;  // one surface drawn for several views, copied out after each frame
};

inline constexpr double kMaxPixelRatio = 2;

struct FrameSize {
  DevicePixels draw;     // the viewport
  DevicePixels backing;  // the backing store: the viewport, or for a shared surface at least it
  double ratio = 1;      // device pixels per device-independent pixel, as drawn
};

// `current` is the backing store's size now; a shared surface only grows, so each view
// drawn into it keeps its pixels. A fixed size is drawn as it is.
FrameSize frameSize(const SurfaceLayout& layout, DevicePixels current,
                    std::optional<DevicePixels> fixed = std::nullopt);

}  // namespace cw
