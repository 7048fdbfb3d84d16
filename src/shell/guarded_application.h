// The Qt application that survives running out of memory while it handles an event.
#pragma once

#include <QApplication>
#include <functional>

namespace cw::shell {

// Qt's event loop cannot carry an exception, so a panel edit or a drag that runs out of
// memory would end the program with the user's design. Here the event is abandoned instead,
// `outOfMemory` tells the user, and the program goes on with the design as it was kept.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override;

  std::function<void()> outOfMemory;

 private:
  bool reporting_ = false;
};

}  // namespace cw::shell
