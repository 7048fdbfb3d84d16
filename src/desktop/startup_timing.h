// The "--startup-time" diagnostic: how long a cold start takes until the stage has painted
// its first frame of content.
#pragma once

#include <chrono>

namespace cw::desktop {

class DesktopApp;

// The process's age, taken when made: make it first thing in main.
class StartupClock {
 public:
  StartupClock();
  // Milliseconds since the process started, as the OS counts it (since this clock was made
  // when the OS does not say).
  double sinceProcessStartMs() const;
  // Milliseconds since this clock was made.
  double sinceMainMs() const;
  bool fromOs() const { return fromOs_; }

 private:
  std::chrono::steady_clock::time_point made_;
  double ageAtMainMs_ = 0;
  bool fromOs_ = false;
};

// When the stage ends its first paint after the window content is revealed, prints one line
// with the milliseconds since the process started (and since main) to stdout and quits with 0.
void reportStartupTimeWhenPainted(DesktopApp& app, const StartupClock& clock);

}  // namespace cw::desktop
