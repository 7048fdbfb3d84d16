// Memoised wheel records keyed by a kind word and their rounded parameters; each solve
// keeps exactly the records it used.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace cw {

class GeometryCache {
 public:
  // Marks every entry unused; entries not asked for before endSolve are dropped then.
  void beginSolve() {
    for (auto& [key, entry] : entries_) entry.used = false;
  }

  void endSolve() {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = it->second.used ? std::next(it) : entries_.erase(it);
  }

  // The record under `key`, built by `build()` (returning a T by value) when absent. The
  // key's kind word decides the record type, so one key always holds the same type.
  template <typename T, typename Build>
  std::shared_ptr<const T> get(const std::string& key, Build&& build) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
      ++builds_;
      auto record = std::make_shared<const T>(build());
      it = entries_.emplace(key, Entry{std::move(record), true}).first;
    }
    it->second.used = true;
    return std::static_pointer_cast<const T>(it->second.record);
  }

  std::size_t size() const { return entries_.size(); }
  bool contains(const std::string& key) const { return entries_.count(key) > 0; }
  // How many records were built since the cache was made (for tests and benchmarks).
  std::size_t builds() const { return builds_; }

 private:
  struct Entry {
    std::shared_ptr<const void> record;
    bool used = false;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::size_t builds_ = 0;
};

}  // namespace cw
