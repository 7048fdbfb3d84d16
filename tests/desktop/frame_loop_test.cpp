// The display-frame loop on a manual clock: its period, sleeping when still, waking on input.
#include <gtest/gtest.h>

#include <vector>

#include "core/platform/manual_platform.h"
#include "desktop/frame_loop.h"

namespace cw::desktop {
namespace {

struct LoopRig {
  ManualPlatform platform;
  std::vector<double> times;  // the clock each frame saw
  bool moving = false;
  double frameCost = 0;  // how long a frame takes, on the manual clock
  FrameLoop loop{platform.clock, platform.timers,
                 [this](double now) {
                   times.push_back(now);
                   platform.clock.set(now + frameCost);
                   if (moving) loop.request();
                 },
                 [this] { return moving; }};
};

TEST(FrameLoopTest, RunsEveryPeriodWhileMovingHoweverLongAFrameTakes) {
  LoopRig rig;
  rig.moving = true;
  rig.frameCost = 6;
  EXPECT_FALSE(rig.loop.scheduled());
  rig.loop.request();
  EXPECT_TRUE(rig.loop.scheduled());
  rig.platform.advance(5 * FrameLoop::kPeriodMs);
  EXPECT_EQ(rig.times, (std::vector<double>{16, 32, 48, 64, 80}));
  EXPECT_EQ(rig.loop.frames(), 5);

  // Once nothing moves, the frame that notices is the last one.
  rig.moving = false;
  rig.platform.advance(FrameLoop::kPeriodMs);
  EXPECT_EQ(rig.loop.frames(), 6);
  EXPECT_FALSE(rig.loop.scheduled());
  rig.platform.advance(1000);
  EXPECT_EQ(rig.loop.frames(), 6);
  EXPECT_EQ(rig.platform.timers.pending(), 0u);
}

TEST(FrameLoopTest, AWakeGivesOneFrameAndRequestsWhileStillAreIgnoredInAFrame) {
  LoopRig rig;
  rig.loop.wake();
  rig.loop.wake();  // a second wake before the frame adds nothing
  rig.platform.advance(100);
  EXPECT_EQ(rig.times, (std::vector<double>{16}));
  EXPECT_FALSE(rig.loop.scheduled());

  // A request from outside a frame schedules one even when still (a change to show).
  rig.loop.request();
  rig.platform.advance(100);
  EXPECT_EQ(rig.loop.frames(), 2);

  // A wake that arrives during a frame gets a frame of its own.
  bool wakeInFrame = true;
  FrameLoop* loop = &rig.loop;
  ManualPlatform& p = rig.platform;
  std::vector<double> seen;
  FrameLoop waking(
      p.clock, p.timers,
      [&](double now) {
        seen.push_back(now);
        if (wakeInFrame) {
          wakeInFrame = false;
          loop->wake();  // another loop: unaffected
          waking.wake();
        }
      },
      [] { return false; });
  const double start = p.clock.nowMs();
  waking.wake();
  p.advance(200);
  EXPECT_EQ(seen, (std::vector<double>{start + 16, start + 32}));
  EXPECT_EQ(rig.loop.frames(), 3);
}

TEST(FrameLoopTest, DestroyingTheLoopCancelsItsTimer) {
  ManualPlatform p;
  int frames = 0;
  {
    FrameLoop loop(
        p.clock, p.timers, [&](double) { ++frames; }, [] { return true; });
    loop.wake();
    EXPECT_EQ(p.timers.pending(), 1u);
  }
  EXPECT_EQ(p.timers.pending(), 0u);
  p.advance(100);
  EXPECT_EQ(frames, 0);
}

}  // namespace
}  // namespace cw::desktop
