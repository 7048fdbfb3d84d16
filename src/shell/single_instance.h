// One running program per user and data folder: a later start hands its document arguments,
// resolved against its own working folder, to the running one and ends.
#pragma once

#include <QLocalServer>
#include <QStringList>
#include <functional>

namespace cw::shell {

// The longest message a second start may send.
inline constexpr qint64 kMaxHandOverBytes = 64 * 1024;

class SingleInstance {
 public:
  SingleInstance();
  // True when another instance is running and took the arguments: this start should end.
  bool handOver(const QStringList& arguments);
  // Listens for later starts; each delivers its absolute paths.
  void listen(std::function<void(const QStringList& paths)> arrived);

 private:
  QString name_;
  QLocalServer server_;
};

// Each argument as an absolute path, resolved against `workingFolder`.
QStringList absolutePaths(const QStringList& arguments, const QString& workingFolder);

}  // namespace cw::shell
