// Clock, timers, storage and log of the desktop host.
#include "desktop/qt_platform.h"

#include <QTimer>
#include <cmath>
#include <cstdio>

namespace cw::desktop {

QtClock::QtClock() { timer_.start(); }

double QtClock::nowMs() const { return static_cast<double>(timer_.nsecsElapsed()) / 1e6; }

QtTimers::QtTimers() = default;

QtTimers::~QtTimers() {
  for (auto& [id, timer] : timers_) delete timer;
}

TimerId QtTimers::once(double ms, std::function<void()> run) {
  return add(ms, false, std::move(run));
}

TimerId QtTimers::every(double ms, std::function<void()> run) {
  return add(ms, true, std::move(run));
}

TimerId QtTimers::add(double ms, bool repeat, std::function<void()> run) {
  const TimerId id = nextId_++;
  auto* timer = new QTimer;
  timer->setSingleShot(!repeat);
  // Whole milliseconds are the timer's resolution; a negative or NaN delay runs at once.
  timer->setInterval(std::isfinite(ms) && ms > 0 ? static_cast<int>(std::lround(ms)) : 0);
  // Qt's default coarse timers may stray by 5 %, a visible stutter at a display frame's
  // period; longer waits can stay coarse.
  if (timer->interval() < 100) timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, [this, id, repeat, run = std::move(run)] {
    if (!repeat) {
      // Forget the timer before running, so that the callback may schedule or cancel freely.
      auto it = timers_.find(id);
      if (it == timers_.end()) return;
      it->second->deleteLater();
      timers_.erase(it);
    }
    run();
  });
  timers_[id] = timer;
  timer->start();
  return id;
}

void QtTimers::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

QtStorage::QtStorage() : settings_(std::make_unique<QSettings>()) {}

QtStorage::QtStorage(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

std::optional<std::string> QtStorage::get(const std::string& key) {
  const QVariant value = settings_->value(QString::fromStdString(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

bool QtStorage::set(const std::string& key, const std::string& value) {
  settings_->setValue(QString::fromStdString(key), QString::fromStdString(value));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

void StderrLog::write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace cw::desktop
