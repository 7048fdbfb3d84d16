// The display-frame timer of the desktop.
#include "desktop/frame_loop.h"

namespace cw::desktop {

FrameLoop::FrameLoop(Clock& clock, Timers& timers, std::function<void(double)> frame,
                     std::function<bool()> moving)
    : clock_(clock), timers_(timers), frame_(std::move(frame)), moving_(std::move(moving)) {}

FrameLoop::~FrameLoop() { timers_.cancel(timer_); }

void FrameLoop::request() {
  if (inFrame_ && !woken_ && !moving_()) return;
  wanted_ = true;
  start();
}

void FrameLoop::wake() {
  woken_ = true;
  start();
}

// A repeating timer keeps the period at one display frame however long a frame takes;
// restarting a one-shot timer after each frame would add the frame's own time to it.
void FrameLoop::start() {
  if (timer_ == 0) timer_ = timers_.every(kPeriodMs, [this] { tick(); });
}

void FrameLoop::tick() {
  woken_ = false;
  wanted_ = false;
  inFrame_ = true;
  ++frames_;
  frame_(clock_.nowMs());
  inFrame_ = false;
  // Nothing asked for another frame while this one ran: sleep until something does.
  if (!wanted_ && !woken_ && timer_ != 0) {
    timers_.cancel(timer_);
    timer_ = 0;
  }
}

}  // namespace cw::desktop
