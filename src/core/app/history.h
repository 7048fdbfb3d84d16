// The undo history: past and future snapshots of the document as JSON text.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cw {

inline constexpr std::size_t kHistoryDepth = 200;
inline constexpr double kCoalesceMs = 1500;

class History {
 public:
  // Records a step for a change about to be made. An edit with the same non-empty key as the
  // last recorded one, less than 1500 ms after it, only moves that time: a steady stream of
  // edits of one field stays one step. `snapshot` is asked for only when a step is pushed.
  void record(const std::string& key, double nowMs, const std::function<std::string()>& snapshot);

  // The latest past snapshot, without taking it.
  const std::string* peekPast() const { return past_.empty() ? nullptr : &past_.back(); }
  const std::string* peekFuture() const { return future_.empty() ? nullptr : &future_.back(); }

  // Takes the latest past snapshot and keeps `current` for redo; none when there is no past.
  std::optional<std::string> undo(std::string current);
  // The mirror image of undo.
  std::optional<std::string> redo(std::string current);

  void clear();

  bool canUndo() const { return !past_.empty(); }
  bool canRedo() const { return !future_.empty(); }
  std::size_t pastSize() const { return past_.size(); }
  std::size_t futureSize() const { return future_.size(); }
  const std::optional<std::string>& lastKey() const { return lastKey_; }

 private:
  std::deque<std::string> past_;
  std::vector<std::string> future_;
  std::optional<std::string> lastKey_;
  double lastTime_ = 0;
};

}  // namespace cw
