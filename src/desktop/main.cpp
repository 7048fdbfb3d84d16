// The desktop program: the Qt application, the host services and the main window.
#include <QApplication>
#include <QTimer>
#include <cstring>

#include "desktop/automation.h"
#include "desktop/desktop_app.h"
#include "desktop/qt_platform.h"
#include "desktop/screenshot.h"
#include "desktop/startup_timing.h"

int main(int argc, char** argv) {
  const cw::desktop::StartupClock startupClock;
  QApplication qtApp(argc, argv);
  QApplication::setOrganizationName("Cogwright");
  QApplication::setApplicationName("Cogwright Pro");

  cw::desktop::QtPlatform platform;
  cw::desktop::DesktopApp app(platform.platform());
  app.window().show();
  QTimer::singleShot(0, [&app] { app.start(); });

  // A diagnostic path for checking the window without a screen grabber: "--screenshot FILE".
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0)
      cw::desktop::saveScreenshotWhenReady(app, argv[i + 1]);
  // "--startup-time": the milliseconds from process start to the first painted frame.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--startup-time") == 0)
      cw::desktop::reportStartupTimeWhenPainted(app, startupClock);
  // "--automation": commands on standard input, for driving the program from a test.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--automation") == 0) cw::desktop::startAutomation(app);
  return QApplication::exec();
}
