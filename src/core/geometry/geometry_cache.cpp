// Cache keys and the solve marks of the geometry cache.
#include "core/geometry/geometry_cache.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/numbers.h"

namespace cw {
namespace {

// Counts of units stay below this in magnitude, so the words from here down are free for
// markers.
constexpr double kMaxUnits = 9.2e18;
// These lie below -9.2e18, the lowest count add can store, so a marker cannot equal a count.
constexpr std::int64_t kBeyond = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kUnset = kBeyond + 1;
constexpr std::int64_t kUnbounded = kBeyond + 2;

}  // namespace

CacheKey::CacheKey(CacheKind kind, std::initializer_list<double> numbers) : kind_(kind) {
  numbers_.reserve(numbers.size());
  for (double x : numbers) add(x);
}

CacheKey& CacheKey::add(double x, int decimals) {
  if (!std::isfinite(x)) {
    numbers_.push_back(0);
    return *this;
  }
  // With 6 decimals 1.2345678 becomes 1234568. The integer also drops the sign of -0.
  const double units = roundHalfUp(x * std::pow(10.0, decimals));
  if (std::fabs(units) < kMaxUnits) {
    numbers_.push_back(static_cast<std::int64_t>(units));
    return *this;
  }
  // The count would not fit 64 bits, or overflowed to infinity, so the double's own bits are
  // stored behind the marker.
  const double whole = std::nearbyint(x);
  std::int64_t bits = 0;
  std::memcpy(&bits, &whole, sizeof bits);
  numbers_.push_back(kBeyond);
  numbers_.push_back(bits);
  return *this;
}

CacheKey& CacheKey::add(const std::optional<double>& x) {
  if (x) return add(*x);
  numbers_.push_back(kUnset);
  return *this;
}

// Unlike add, which turns a non-finite number into 0, this keeps "no limit" distinct from a bound
// of 0.
CacheKey& CacheKey::addBound(double x, int decimals) {
  if (std::isfinite(x)) return add(x, decimals);
  numbers_.push_back(kUnbounded);
  return *this;
}

CacheKey& CacheKey::setWord(std::string_view word) {
  word_ = word;
  return *this;
}

// Equal keys hash alike because only compared fields are mixed in. A collision does no harm, since
// the map still compares whole keys.
std::size_t CacheKey::hash() const {
  // FNV-1a over the kind, the numbers and the word.
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<std::uint64_t>(kind_));
  for (std::int64_t n : numbers_) mix(static_cast<std::uint64_t>(n));
  // Going through unsigned char keeps a negative char from being sign-extended.
  for (char c : word_) mix(static_cast<unsigned char>(c));
  return static_cast<std::size_t>(h);
}

void GeometryCache::beginSolve() {
  for (auto& [key, entry] : entries_) entry.used = false;
}

void GeometryCache::endSolve() {
  // erase returns the next iterator, as the erased one is no longer valid.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.used) {
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
}

CacheKey gearCacheKey(const GearParams& p) {
  // Resolves the default tolerance as gearGeometry does, so at m = 2 a tol of 0 and one of 0.002
  // share a record. The two rules must change together.
  const double tol = p.tol > 0 ? p.tol : 0.001 * p.m;
  return CacheKey(CacheKind::Gear, {static_cast<double>(p.N), p.m, p.alpha, p.x, p.tipReduction,
                                    p.backlash * p.m, tol});
}

std::shared_ptr<const GearGeometry> cachedGearGeometry(GeometryCache& cache,
                                                       const GearParams& params) {
  // Capturing params by reference is enough, since get runs the builder before it returns and does
  // not keep it.
  return cache.get<GearGeometry>(gearCacheKey(params), [&] { return gearGeometry(params); });
}

}  // namespace cw
