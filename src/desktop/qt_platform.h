// The host services the core asks for (clock, timers, key-value storage, log), made of Qt.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSettings>
#include <map>
#include <memory>

#include "core/platform/platform.h"

class QTimer;

namespace cw::desktop {

class QtClock : public Clock {
 public:
  QtClock();
  double nowMs() const override;

 private:
  QElapsedTimer timer_;
};

// Each timer is a QTimer owned here, so cancelling or destroying the adapter stops it.
class QtTimers : public Timers {
 public:
  QtTimers();
  ~QtTimers() override;
  TimerId once(double ms, std::function<void()> run) override;
  TimerId every(double ms, std::function<void()> run) override;
  void cancel(TimerId id) override;
  std::size_t pending() const { return timers_.size(); }

 private:
  TimerId add(double ms, bool repeat, std::function<void()> run);
  std::map<TimerId, QTimer*> timers_;
  TimerId nextId_ = 1;
};

// QSettings under the organisation and application names of the QApplication (or a file
// given by the caller, for tests). Storage failures are reported as false and not retried.
class QtStorage : public KeyValueStorage {
 public:
  QtStorage();
  explicit QtStorage(const QString& iniFile);
  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& value) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

class StderrLog : public LogSink {
 public:
  void write(std::string_view line) override;
};

// The four together, wired up for the core.
struct QtPlatform {
  QtClock clock;
  QtTimers timers;
  QtStorage storage;
  StderrLog log;
  Platform platform() { return {clock, timers, storage, log}; }
};

}  // namespace cw::desktop
