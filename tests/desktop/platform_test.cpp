// The Qt host services: storage through QSettings, timers through QTimer, the clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "desktop/qt_platform.h"

namespace cw::desktop {
namespace {

TEST(QtStorageTest, ValuesSurviveANewSettingsObjectOnTheSameFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("s.ini");
  const std::string json = "{\n \"name\": \"Zahnrad \xC3\xA4\", \"a\": [1, 2.5]\n}";
  {
    QtStorage storage(file);
    EXPECT_FALSE(storage.get("cw3.document"));
    EXPECT_TRUE(storage.set("cw3.document", json));
    EXPECT_TRUE(storage.set("cw3.viewclass", "dark hide-grid"));
  }
  QtStorage again(file);
  EXPECT_EQ(again.get("cw3.document"), json);
  EXPECT_EQ(again.get("cw3.viewclass"), "dark hide-grid");
  EXPECT_FALSE(again.get("cw3.info"));
}

TEST(QtStorageTest, AFileThatCannotBeWrittenReportsFailureWithoutThrowing) {
  QtStorage storage("/proc/cogwright-no-such-dir/s.ini");
  EXPECT_FALSE(storage.set("cw3.document", "{}"));
  EXPECT_FALSE(storage.get("cw3.missing"));
}

// The one test here that waits for real time: every wait ends as soon as what it waits
// for has happened, and the bounds are wide enough for a machine busy with other work.
TEST(QtTimersTest, OnceEveryCancelAndTheClockOnRealTime) {
  QtClock clock;
  QtTimers timers;
  const double begin = clock.nowMs();
  int once = 0, every = 0, cancelled = 0, chain = 0, selfRuns = 0;
  timers.once(5, [&] { ++once; });
  const TimerId repeating = timers.every(5, [&] { ++every; });
  const TimerId dropped = timers.once(5, [&] { ++cancelled; });
  EXPECT_NE(repeating, 0);
  EXPECT_NE(repeating, dropped);
  timers.cancel(dropped);
  timers.cancel(12345);  // unknown ids are ignored
  // A callback may schedule another timer, or cancel its own, from inside itself.
  std::function<void()> next = [&] {
    if (++chain < 3) timers.once(1, next);
  };
  timers.once(1, next);
  TimerId self = 0;
  self = timers.every(1, [&] {
    ++selfRuns;
    timers.cancel(self);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return every >= 3 && chain == 3; }, 20000));
  EXPECT_EQ(once, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(selfRuns, 1);
  timers.cancel(repeating);
  const int seen = every;
  QTest::qWait(40);
  EXPECT_EQ(every, seen);
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(timers.pending(), 0u);
  // Three runs of a 5 ms timer took at least 15 ms of the clock, which only moves forward.
  const double elapsed = clock.nowMs() - begin;
  EXPECT_GE(elapsed, 15);
  EXPECT_LT(elapsed, 60000);
}

}  // namespace
}  // namespace cw::desktop
