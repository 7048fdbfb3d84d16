// Events handled under a guard against running out of memory.
#include "shell/guarded_application.h"

#include <new>

namespace cw::shell {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // The message box runs events of its own; one that fails again is only dropped.
    if (!reporting_ && outOfMemory) {
      reporting_ = true;
      outOfMemory();
      reporting_ = false;
    }
    return false;
  }
}

}  // namespace cw::shell
