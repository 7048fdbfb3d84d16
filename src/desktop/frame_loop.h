// Calls the application's frame once per display frame while something moves, and sleeps
// when nothing does; any input or change wakes it.
#pragma once

#include <functional>

#include "core/platform/platform.h"

namespace cw::desktop {

class FrameLoop {
 public:
  // `frame` gets the clock's time in milliseconds; `moving` says whether another frame is
  // due after it. The loop runs on the host's timers, so a manual clock drives it in tests.
  FrameLoop(Clock& clock, Timers& timers, std::function<void(double)> frame,
            std::function<bool()> moving);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The application asks for the next frame: scheduled only while something moves.
  void request();
  // Something changed outside the loop: one more frame at least.
  void wake();
  bool scheduled() const { return timer_ != 0; }
  long long frames() const { return frames_; }

  // A display frame at 60 Hz.
  static constexpr double kPeriodMs = 16;

 private:
  void start();
  void tick();

  Clock& clock_;
  Timers& timers_;
  std::function<void(double)> frame_;
  std::function<bool()> moving_;
  TimerId timer_ = 0;
  bool woken_ = false;
  bool wanted_ = false;
  bool inFrame_ = false;
  long long frames_ = 0;
};

}  // namespace cw::desktop
