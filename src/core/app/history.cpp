// Recording, coalescing, undo and redo of documents.
#include "core/app/history.h"

namespace cw {

// Keeps two stacks of documents with their newest entries at the back. A recorded step empties the
// redo side, while undo and redo pass documents between the two.
void History::record(const std::string& key, double nowMs,
                     const std::function<Document()>& snapshot) {
  // Returning without touching future_ is sound: undo and redo reset lastKey_, so a matching key
  // means neither has run since the push that emptied it.
  if (!key.empty() && lastKey_ == key && nowMs - lastTime_ < kCoalesceMs) {
    lastTime_ = nowMs;
    return;
  }
  past_.push_back(snapshot());
  while (past_.size() > kHistoryDepth) past_.pop_front();
  future_.clear();
  lastKey_ = key.empty() ? std::nullopt : std::optional<std::string>(key);
  lastTime_ = nowMs;
}

std::optional<Document> History::undo(Document current) {
  if (past_.empty()) return std::nullopt;
  future_.push_back(std::move(current));
  lastKey_.reset();
  Document taken = std::move(past_.back());
  past_.pop_back();
  return taken;
}

std::optional<Document> History::redo(Document current) {
  if (future_.empty()) return std::nullopt;
  past_.push_back(std::move(current));
  while (past_.size() > kHistoryDepth) past_.pop_front();
  lastKey_.reset();
  Document taken = std::move(future_.back());
  future_.pop_back();
  return taken;
}

void History::clear() {
  past_.clear();
  future_.clear();
  lastKey_.reset();
  lastTime_ = 0;
}

}  // namespace cw
