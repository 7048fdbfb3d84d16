// Calls the application's frame once per display frame while something moves, and sleeps
// when nothing does; any input or change wakes it.
#pragma once

#include <QTimer>
#include <functional>

namespace cw::desktop {

class FrameLoop {
 public:
  // `frame` gets the monotonic time in milliseconds; `moving` says whether another frame is
  // due after it.
  FrameLoop(std::function<double()> now, std::function<void(double)> frame,
            std::function<bool()> moving);

  // The application asks for the next frame: scheduled only while something moves.
  void request();
  // Something changed outside the loop: one more frame at least.
  void wake();
  bool scheduled() const { return timer_.isActive(); }
  long long frames() const { return frames_; }

 private:
  void tick();

  std::function<double()> now_;
  std::function<void(double)> frame_;
  std::function<bool()> moving_;
  QTimer timer_;
  bool woken_ = false;
  bool inFrame_ = false;
  long long frames_ = 0;
};

}  // namespace cw::desktop
