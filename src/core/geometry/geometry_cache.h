// Memo of immutable wheel records keyed by their kind and rounded parameters; each derivation
// keeps only the entries it used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/geometry/gear_geometry.h"

namespace cw {

// What a cached record is.
enum class CacheKind : std::uint8_t { Gear, Ring, Rack, Planetary, Sprocket, Pulley, Holes };

// A record's key: its kind, its parameters as the cache tells them apart and, where a record
// has one, a word (a belt type, a nut size). A number counts as rounded halves up to 6 decimals
// (or as many as it is added with): -0, 0 and everything under half a millionth are one value,
// and so is every number that is not finite; beyond 9.2·10^12 a number counts as the whole
// number nearest to it. An unset value and an unbounded one are each a value of their own.
class CacheKey {
 public:
  explicit CacheKey(CacheKind kind) : kind_(kind) {}
  CacheKey(CacheKind kind, std::initializer_list<double> numbers);

  CacheKey& add(double x, int decimals = 6);
  CacheKey& add(const std::optional<double>& x);
  // A bound that may be infinite (any number that is not finite counts as infinite).
  CacheKey& addBound(double x, int decimals);
  CacheKey& setWord(std::string_view word);

  CacheKind kind() const { return kind_; }
  std::size_t hash() const;
  bool operator==(const CacheKey&) const = default;

 private:
  CacheKind kind_;
  // One word per number (its count of 10^-decimals units); a number beyond the words' range
  // takes a marker and the bits of its nearest whole number, an unset or unbounded value a
  // marker of its own. No marker is the count of a number.
  std::vector<std::int64_t> numbers_;
  std::string word_;
};

struct CacheKeyHash {
  std::size_t operator()(const CacheKey& key) const { return key.hash(); }
};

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
  std::shared_ptr<const Record> get(const CacheKey& key, Build&& build) {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.type == typeTag<Record>()) {
      it->second.used = true;
      return std::static_pointer_cast<const Record>(it->second.record);
    }
    auto record = std::make_shared<const Record>(std::forward<Build>(build)());
    entries_[key] = {record, typeTag<Record>(), true};
    return record;
  }

  bool contains(const CacheKey& key) const { return entries_.count(key) != 0; }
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
  std::unordered_map<CacheKey, Entry, CacheKeyHash> entries_;
};

// The key of a gear: N, m, alpha, x, tipReduction, backlash in mm, tolerance.
CacheKey gearCacheKey(const GearParams& params);

// gearGeometry through the cache.
std::shared_ptr<const GearGeometry> cachedGearGeometry(GeometryCache& cache,
                                                       const GearParams& params);

}  // namespace cw
