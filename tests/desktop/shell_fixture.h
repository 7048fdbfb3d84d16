// A desktop application inside the real shell (menu bar, single instance, session), with data
// and settings folders of the test's own.
#pragma once

#include <memory>

#include "desktop_fixture.h"
#include "shell/shell_host.h"

namespace cw::desktop::testing {

class ShellFixture : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    instance = std::make_unique<shell::SingleInstance>();
    shell = std::make_unique<shell::ShellHost>(*app, *instance, QStringList());
  }
  void TearDown() override {
    shell.reset();
    DesktopFixture::TearDown();
  }

  std::unique_ptr<shell::SingleInstance> instance;
  std::unique_ptr<shell::ShellHost> shell;
};

}  // namespace cw::desktop::testing
