// The manual clock, timer queue and in-memory storage.
#include "core/platform/manual_platform.h"

#include <algorithm>
#include <cmath>

namespace cw {

TimerId ManualTimers::add(double ms, double period, std::function<void()> run) {
  const double delay = std::isfinite(ms) ? std::max(0.0, ms) : 0.0;
  const TimerId id = nextId_++;
  timers_[id] = Entry{clock_.nowMs() + delay, period, nextOrder_++, std::move(run)};
  return id;
}

TimerId ManualTimers::once(double ms, std::function<void()> run) {
  return add(ms, 0, std::move(run));
}

TimerId ManualTimers::every(double ms, std::function<void()> run) {
  // A repeating timer with no period would run for ever within one advance.
  const double period = std::isfinite(ms) ? std::max(1.0, ms) : 1.0;
  return add(period, period, std::move(run));
}

void ManualTimers::cancel(TimerId id) { timers_.erase(id); }

void ManualTimers::advance(double ms) {
  const double end = clock_.nowMs() + std::max(0.0, ms);
  for (;;) {
    // The earliest due timer; a timer may schedule or cancel others, so search each time.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due > end) continue;
      if (next == timers_.end() || it->second.due < next->second.due ||
          (it->second.due == next->second.due && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end()) break;
    clock_.set(std::max(clock_.nowMs(), next->second.due));
    std::function<void()> run = next->second.run;
    if (next->second.period > 0) {
      next->second.due += next->second.period;
      next->second.order = nextOrder_++;
    } else {
      timers_.erase(next);
    }
    run();
  }
  clock_.set(end);
}

std::optional<std::string> MemoryStorage::get(const std::string& key) {
  if (failReads) return std::nullopt;
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool MemoryStorage::set(const std::string& key, const std::string& value) {
  if (failWrites) return false;
  values[key] = value;
  ++writes;
  return true;
}

}  // namespace cw
