// The undo history: past and future documents.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"

namespace cw {

inline constexpr std::size_t kHistoryDepth = 200;
inline constexpr double kCoalesceMs = 1500;

class History {
 public:
  // Records a step for a change about to be made. An edit with the same non-empty key as the
  // last recorded one, less than 1500 ms after it, only moves that time: a steady stream of
  // edits of one field stays one step. `snapshot` is asked for only when a step is pushed.
  void record(const std::string& key, double nowMs, const std::function<Document()>& snapshot);

  // The latest past document, without taking it.
  const Document* peekPast() const { return past_.empty() ? nullptr : &past_.back(); }
  const Document* peekFuture() const { return future_.empty() ? nullptr : &future_.back(); }

  // Takes the latest past document and keeps `current` for redo; none when there is no past.
  std::optional<Document> undo(Document current);
  // The mirror image of undo.
  std::optional<Document> redo(Document current);

  void clear();

  bool canUndo() const { return !past_.empty(); }
  bool canRedo() const { return !future_.empty(); }
  std::size_t pastSize() const { return past_.size(); }
  std::size_t futureSize() const { return future_.size(); }
  const std::optional<std::string>& lastKey() const { return lastKey_; }

 private:
  std::deque<Document> past_;
  std::vector<Document> future_;
  std::optional<std::string> lastKey_;
  double lastTime_ = 0;
};

}  // namespace cw
