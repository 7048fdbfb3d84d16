// Memo of immutable wheel records keyed by a kind word and rounded parameters; each
// derivation keeps only the entries it used.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/geometry/gear_geometry.h"

namespace cw {

// "kind|n1|n2|…" with every number rounded to 6 decimals in its shortest form.
std::string cacheKey(std::string_view kind, std::initializer_list<double> numbers);
std::string cacheKey(std::string_view kind, const std::vector<double>& numbers);

class GeometryCache {
 public:
  // Starts a derivation: entries count as used from here only when they are asked for.
  void beginSolve();
  // Ends it: drops every entry not asked for since beginSolve. Records still held by a
  // caller live on in the caller's hands.
  void endSolve();

  // The record under `key`, built by `build()` (returning a Record) when absent. One key
  // holds one record type; asking for another type under it rebuilds the entry.
  template <class Record, class Build>
  std::shared_ptr<const Record> get(const std::string& key, Build&& build) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.type == typeTag<Record>()) {
      it->second.used = true;
      return std::static_pointer_cast<const Record>(it->second.record);
    }
    auto record = std::make_shared<const Record>(std::forward<Build>(build)());
    entries_[key] = {record, typeTag<Record>(), true};
    return record;
  }

  bool contains(const std::string& key) const { return entries_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  template <class T>
  static const void* typeTag() {
    static const char tag = 0;
    return &tag;
  }
  struct Entry {
    std::shared_ptr<const void> record;
    const void* type = nullptr;
    bool used = false;
  };
  std::unordered_map<std::string, Entry> entries_;
};

// The key of a gear: "gear", N, m, alpha, x, tipReduction, backlash in mm, tolerance.
std::string gearCacheKey(const GearParams& params);

// gearGeometry through the cache.
std::shared_ptr<const GearGeometry> cachedGearGeometry(GeometryCache& cache,
                                                       const GearParams& params);

}  // namespace cw
