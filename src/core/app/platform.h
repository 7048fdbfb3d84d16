// What the store and the start-up need from the host: time, timers, key-value storage, a log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Monotonic milliseconds; only differences matter.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

// 0 is never a valid timer.
using TimerId = int;

// Timers run later on the same thread as everything else, from the host's event loop.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual TimerId once(double ms, std::function<void()> run) = 0;
  virtual TimerId every(double ms, std::function<void()> run) = 0;
  // Unknown or finished ids are ignored.
  virtual void cancel(TimerId id) = 0;
};

// Texts under keys. Either direction may fail (storage unavailable or full); callers carry on.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  // False when the value could not be stored.
  virtual bool set(const std::string& key, const std::string& value) = 0;
};

// The diagnostic log; each line arrives complete, prefix included.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(std::string_view line) = 0;
};

struct Platform {
  Clock& clock;
  Timers& timers;
  KeyValueStorage& storage;
  LogSink& log;
};

inline constexpr std::string_view kLogPrefix = "Cogwright Pro:";

// Writes "Cogwright Pro: " followed by the message.
void logDiagnostic(LogSink& log, std::string_view message);

}  // namespace cw
