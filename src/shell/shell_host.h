// Puts the Qt shell around the desktop program: the menu bar, the shell's commands, the
// front end's file workflow, the single instance, drops, the close path, the About box and
// the window's placement kept between runs.
#pragma once

#include <QStringList>
#include <memory>

#include "core/workflow/front_end.h"
#include "shell/menu_bar.h"
#include "shell/qt_shell.h"
#include "shell/single_instance.h"

namespace cw::desktop {
class DesktopApp;
}

namespace cw::shell {

inline constexpr const char* kGeometryKey = "window/geometry";
inline constexpr int kShowFallbackMs = 4000;

class ShellHost {
 public:
  // Call before the application starts; `paths` are the command line's document arguments.
  ShellHost(desktop::DesktopApp& app, SingleInstance& instance, const QStringList& paths);
  ~ShellHost();

  FrontEnd* frontEnd() { return front_.get(); }
  QtShell& shell() { return *shell_; }
  MenuBar& menuBar() { return *menuBar_; }
  void showAbout();
  // Tells the user that `doing` ran out of memory and that the design is kept.
  void reportOutOfMemory(const std::string& doing);

 private:
  void saveGeometry();
  // Runs a command of the menu or the stage's keys; running out of memory on the way is told
  // to the user and the program goes on with the design it had.
  void run(Command command);

  desktop::DesktopApp& app_;
  MenuBar* menuBar_;  // owned by the window
  std::unique_ptr<QtShell> shell_;
  std::unique_ptr<FrontEnd> front_;
};

}  // namespace cw::shell
