// The widget tests' entry point: one application, guarded as the program's is, on the
// offscreen platform for all tests.
#include <gtest/gtest.h>

#include "shell/guarded_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  cw::shell::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
