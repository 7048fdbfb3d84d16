// What the fuzz targets assert: a failed check aborts, which libFuzzer reports as a finding.
#pragma once

#include <cmath>
#include <cstdlib>

namespace cw::fuzz {

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline void checkFinite(double v) { check(std::isfinite(v)); }

// A point of any of the core's point types.
template <typename P>
requires requires(const P& p) { p.x + p.y; }
void checkFinite(const P& p) {
  checkFinite(p.x);
  checkFinite(p.y);
}

}  // namespace cw::fuzz
