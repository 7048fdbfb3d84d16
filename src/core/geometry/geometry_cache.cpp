// Cache keys and the solve marks of the geometry cache.
#include "core/geometry/geometry_cache.h"

#include "core/common/numbers.h"

namespace cw {
namespace {

template <class Numbers>
std::string joinKey(std::string_view kind, const Numbers& numbers) {
  std::string key(kind);
  for (double n : numbers) {
    key += '|';
    key += formatFixed(n, 6);
  }
  return key;
}

}  // namespace

std::string cacheKey(std::string_view kind, std::initializer_list<double> numbers) {
  return joinKey(kind, numbers);
}

std::string cacheKey(std::string_view kind, const std::vector<double>& numbers) {
  return joinKey(kind, numbers);
}

void GeometryCache::beginSolve() {
  for (auto& [key, entry] : entries_) entry.used = false;
}

void GeometryCache::endSolve() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.used) {
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
}

std::string gearCacheKey(const GearParams& p) {
  const double tol = p.tol > 0 ? p.tol : 0.001 * p.m;
  return cacheKey(
      "gear", {static_cast<double>(p.N), p.m, p.alpha, p.x, p.tipReduction, p.backlash * p.m, tol});
}

std::shared_ptr<const GearGeometry> cachedGearGeometry(GeometryCache& cache,
                                                       const GearParams& params) {
  return cache.get<GearGeometry>(gearCacheKey(params), [&] { return gearGeometry(params); });
}

}  // namespace cw
