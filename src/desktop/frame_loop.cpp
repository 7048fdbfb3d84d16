// The display-frame timer of the desktop.
#include "desktop/frame_loop.h"

namespace cw::desktop {

namespace {
// A display frame at 60 Hz; Qt's precise timer keeps the period without drifting much.
constexpr int kFrameMs = 16;
}  // namespace

FrameLoop::FrameLoop(std::function<double()> now, std::function<void(double)> frame,
                     std::function<bool()> moving)
    : now_(std::move(now)), frame_(std::move(frame)), moving_(std::move(moving)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFrameMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void FrameLoop::request() {
  if (inFrame_ && !woken_ && !moving_()) return;
  if (!timer_.isActive()) timer_.start();
}

void FrameLoop::wake() {
  woken_ = true;
  if (!timer_.isActive()) timer_.start();
}

void FrameLoop::tick() {
  woken_ = false;
  inFrame_ = true;
  ++frames_;
  frame_(now_());
  inFrame_ = false;
}

}  // namespace cw::desktop
