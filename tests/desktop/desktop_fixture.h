// A started desktop application with storage in a temporary file, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "core/platform/manual_platform.h"
#include "desktop/desktop_app.h"
#include "desktop/qt_platform.h"

namespace cw::desktop::testing {

struct TestPlatform {
  explicit TestPlatform(const QString& iniFile) : storage(iniFile) {}
  QtClock clock;
  QtTimers timers;
  QtStorage storage;
  StderrLog log;
  Platform platform() { return {clock, timers, storage, log}; }
};

class DesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Shows the window, runs the start-up and waits until the content is revealed.
  void startApp();
  // The pixel of a world point on the stage.
  QPoint pixelOf(Point world);
  // Runs the event loop for a while (frames, timers).
  static void spin(int ms);

  QTemporaryDir dir;
  std::unique_ptr<TestPlatform> platform;
  std::unique_ptr<DesktopApp> app;
};

// The application on a manual clock, started and revealed: frames run only as that clock is
// advanced.
class ManualClockFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { app.reset(); }
  void advance(double ms);

  ManualPlatform platform;
  std::unique_ptr<DesktopApp> app;
};

// Whether a pixel is nearly white: the theme's outline colour in blueprint, which nothing
// else on the stage reaches at full strength but outlines, marks and markers.
bool isOutline(QRgb pixel);
// How many outline pixels lie in the ring between radii r0 and r1 (pixels) about `centre`,
// counting only the half facing `away` (a direction in pixels) when it is not null.
int outlinePixelsInRing(const QImage& image, QPointF centre, double r0, double r1,
                        QPointF away = {});

}  // namespace cw::desktop::testing
