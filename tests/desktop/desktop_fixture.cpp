// The started-application fixture of the widget tests.
#include "desktop_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <cmath>

#include "desktop/stage_widget.h"

namespace cw::desktop::testing {

// Brings up the desktop application for widget tests on one of two clocks. DesktopFixture keeps
// its settings in a temporary folder and leaves the start to startApp, so a test can prepare the
// window first. ManualClockFixture starts during SetUp and then moves only through advance. The
// remaining functions turn world points into pixels and count outline pixels.
void DesktopFixture::SetUp() {
  ASSERT_TRUE(dir.isValid());
  platform = std::make_unique<TestPlatform>(dir.filePath("settings.ini"));
  app = std::make_unique<DesktopApp>(platform->platform());
}

void DesktopFixture::TearDown() {
  // The application was built on the platform, so it goes first.
  app.reset();
  platform.reset();
}

void ManualClockFixture::SetUp() {
  app = std::make_unique<DesktopApp>(platform.platform());
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  app->start();
  // Bounded, so a start-up that never reveals fails the assertion below instead of hanging.
  for (int i = 0; i < 100 && !app->app().revealed(); ++i) advance(FrameLoop::kPeriodMs);
  ASSERT_TRUE(app->app().revealed());
}

void ManualClockFixture::advance(double ms) {
  // Pending Qt events are handled before the clock moves.
  QCoreApplication::processEvents();
  platform.advance(ms);
}

void DesktopFixture::startApp() {
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  app->start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return app->app().revealed(); }, 3000));
}

QPoint DesktopFixture::pixelOf(Point world) {
  const Point p = app->stageBinding().view().worldToClient(world);
  return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

void DesktopFixture::spin(int ms) { QTest::qWait(ms); }

bool isOutline(QRgb pixel) {
  return qRed(pixel) > 215 && qGreen(pixel) > 215 && qBlue(pixel) > 215;
}

int outlinePixelsInRing(const QImage& image, QPointF centre, double r0, double r1, QPointF away) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Measured from the pixel's middle, hence the half.
      const double dx = x + 0.5 - centre.x(), dy = y + 0.5 - centre.y();
      const double d = std::hypot(dx, dy);
      if (d < r0 || d > r1) continue;
      // The dot product keeps the side facing `away`: for (1, 0), only pixels with dx above 0.
      if (!away.isNull() && dx * away.x() + dy * away.y() <= 0) continue;
      if (isOutline(image.pixel(x, y))) ++count;
    }
  }
  return count;
}

}  // namespace cw::desktop::testing
