// The desktop program: the command line, the Qt application, the single instance, the host
// services, the main window and the shell around it.
#include <QTimer>
#include <iostream>

#include "core/workflow/command_line.h"
#include "core/workflow/file_names.h"
#include "desktop/automation.h"
#include "desktop/desktop_app.h"
#include "desktop/qt_platform.h"
#include "desktop/screenshot.h"
#include "desktop/startup_timing.h"
#include "shell/app_icon.h"
#include "shell/guarded_application.h"
#include "shell/shell_host.h"
#include "shell/single_instance.h"

int main(int argc, char** argv) {
  const cw::desktop::StartupClock startupClock;
  std::vector<std::string> args(argv + 1, argv + argc);
  const cw::CommandLine cl = cw::parseCommandLine(args);
  switch (cl.action) {
    case cw::CommandLine::Action::Help:
      std::cout << cw::helpText();
      return 0;
    case cw::CommandLine::Action::Version:
      std::cout << cw::versionText() << "\n";
      return 0;
    case cw::CommandLine::Action::Usage:
      std::cerr << "cogwright: " << cl.problem << "\n" << cw::usageLine() << "\n";
      return 2;
    case cw::CommandLine::Action::Run:
      break;
  }

  cw::shell::GuardedApplication qtApp(argc, argv);
  QApplication::setOrganizationName("Cogwright");
  QApplication::setApplicationName(cw::kProductName);
  QApplication::setApplicationVersion(cw::kProductVersion);
  QApplication::setWindowIcon(cw::shell::appIcon());
  QApplication::setDesktopFileName("cogwright");

  QStringList paths;
  for (const std::string& p : cl.paths) paths << QString::fromLocal8Bit(p.c_str());
  cw::shell::SingleInstance instance;
  if (instance.handOver(paths)) return 0;

  cw::desktop::QtPlatform platform;
  cw::desktop::DesktopApp app(platform.platform());
  cw::shell::ShellHost shell(app, instance, paths);
  qtApp.outOfMemory = [&shell] { shell.reportOutOfMemory("finish that step"); };
  app.window().show();
  QTimer::singleShot(0, [&app] { app.start(); });

  // A diagnostic path for checking the window without a screen grabber.
  if (cl.screenshot) cw::desktop::saveScreenshotWhenReady(app, cl.screenshot->c_str());
  // The milliseconds from process start to the first painted frame.
  if (cl.startupTime) cw::desktop::reportStartupTimeWhenPainted(app, startupClock);
  // Commands on standard input, for driving the program from a test.
  if (cl.automation) cw::desktop::startAutomation(app);
  return QApplication::exec();
}
