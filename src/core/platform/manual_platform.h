// A platform whose time moves only when told to: for headless runs and tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/platform/platform.h"

namespace cw {

class ManualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void set(double ms) { now_ = ms; }

 private:
  double now_ = 0;
};

// Timers that run while `advance` moves the clock past their due times, in due order (ties in
// the order they were scheduled), each seeing the clock at its own due time.
class ManualTimers : public Timers {
 public:
  explicit ManualTimers(ManualClock& clock) : clock_(clock) {}
  TimerId once(double ms, std::function<void()> run) override;
  TimerId every(double ms, std::function<void()> run) override;
  void cancel(TimerId id) override;

  void advance(double ms);
  // How many timers are scheduled.
  std::size_t pending() const { return timers_.size(); }
  bool isPending(TimerId id) const { return timers_.count(id) > 0; }

 private:
  struct Entry {
    double due = 0;
    double period = 0;  // 0: one-shot
    long long order = 0;
    std::function<void()> run;
  };
  TimerId add(double ms, double period, std::function<void()> run);

  ManualClock& clock_;
  std::map<TimerId, Entry> timers_;
  TimerId nextId_ = 1;
  long long nextOrder_ = 0;
};

// Storage in memory; either direction can be made to fail.
class MemoryStorage : public KeyValueStorage {
 public:
  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& value) override;

  std::map<std::string, std::string> values;
  bool failReads = false;
  bool failWrites = false;
  int writes = 0;  // successful writes
};

class MemoryLog : public LogSink {
 public:
  void write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The four together, wired up.
struct ManualPlatform {
  ManualClock clock;
  ManualTimers timers{clock};
  MemoryStorage storage;
  MemoryLog log;
  Platform platform() { return {clock, timers, storage, log}; }
  void advance(double ms) { timers.advance(ms); }
};

}  // namespace cw
