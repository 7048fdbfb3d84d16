// The Qt host services: storage through QSettings, timers through QTimer, the clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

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

TEST(QtTimersTest, OnceRunsOnceEveryRepeatsCancelStops) {
  QtTimers timers;
  int once = 0, every = 0, cancelled = 0;
  timers.once(5, [&] { ++once; });
  const TimerId repeating = timers.every(5, [&] { ++every; });
  const TimerId dropped = timers.once(5, [&] { ++cancelled; });
  EXPECT_NE(repeating, 0);
  EXPECT_NE(repeating, dropped);
  timers.cancel(dropped);
  timers.cancel(12345);  // unknown ids are ignored
  ASSERT_TRUE(QTest::qWaitFor([&] { return every >= 3; }, 2000));
  EXPECT_EQ(once, 1);
  EXPECT_EQ(cancelled, 0);
  timers.cancel(repeating);
  const int seen = every;
  QTest::qWait(40);
  EXPECT_EQ(every, seen);
  EXPECT_EQ(timers.pending(), 0u);
}

TEST(QtTimersTest, ACallbackMayScheduleAndCancelFromInsideItself) {
  QtTimers timers;
  int chain = 0;
  std::function<void()> next = [&] {
    if (++chain < 3) timers.once(1, next);
  };
  timers.once(1, next);
  TimerId self = 0;
  int selfRuns = 0;
  self = timers.every(1, [&] {
    ++selfRuns;
    timers.cancel(self);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return chain == 3; }, 2000));
  QTest::qWait(20);
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(timers.pending(), 0u);
}

TEST(QtClockTest, MovesForwardInMilliseconds) {
  QtClock clock;
  const double a = clock.nowMs();
  QTest::qWait(30);
  const double b = clock.nowMs();
  EXPECT_GE(b - a, 25);
  EXPECT_LT(b - a, 5000);
}

}  // namespace
}  // namespace cw::desktop
