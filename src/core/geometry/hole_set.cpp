// The fit rules that keep or leave out a wheel's centre hole and screw circle, the hole
// set's cache key, and the hub of a chain wheel.
#include "core/geometry/hole_set.h"

#include <algorithm>
#include <cmath>

#include "core/common/numbers.h"
#include "core/geometry/geometry_cache.h"

namespace cw {

// Limits, fit tests and hub sizing work as a chain here. The limit helpers turn a wheel's radii
// into bounds, and holeSet tests the holes against them; one that fails is left out whole and
// flagged, not shrunk. The centre hole is settled first because its extent, zero when left out,
// sets the inner bound for the screws. hubFit reads that same extent, so it needs the finished
// HoleSet.
double holeWall(double module) { return std::max(0.8, 0.4 * module); }

HoleLimits wheelHoleLimits(double rf, double module) {
  return {rf - 0.8 * module, 0, holeWall(module)};
}

HoleLimits ringHoleLimits(double rf, double rOut, double module) {
  return {rOut - 0.8 * module, rf + 0.8 * module, holeWall(module)};
}

// Touching counts as crossing: with r = 10, a band from 6 to 10 and one from 10 to 14 both return
// true.
bool crossesCircle(const ScrewBand& band, double r) {
  return !(band.rOut < r - 1e-9) && !(band.rIn > r + 1e-9);
}

std::vector<std::string> HoleSet::dropped() const {
  std::vector<std::string> out;
  if (holeDropped) out.emplace_back("hole");
  if (screwsDropped) out.emplace_back("screws");
  return out;
}

HoleSet holeSet(const HoleParams& hole, const ScrewParams& screws, const HoleLimits& limits) {
  HoleSet set;
  HoleShape shape = holeShape(hole);
  if (!shape.loops.empty()) {
    // A wheel too small to leave any room (rMax ≤ 0) keeps no hole either, and loops that
    // overlap cannot be cut at all.
    if (shape.extent <= limits.rMax && !shape.overlapping) {
      set.loops = std::move(shape.loops);
      set.centre = shape.extent;
      set.key = shape.key;
    } else {
      set.holeDropped = true;
    }
  }
  set.extent = set.centre;

  // The cap comes before the spacing is worked out, so a count of 30 gives 24 evenly spread holes,
  // not 24 places out of 30.
  const int n = std::min(screws.count, 24);
  const double R = screws.r, D = screws.d;
  if (n > 0 && R > 0 && D > 0) {
    const bool outside = R + D / 2 > limits.rMax;
    // With a centre extent of 5, a wall of 0.8 and 3 mm screws, R must be at least 5 + 0.8 + 1.5 =
    // 7.3.
    const bool inside = R - D / 2 < std::max(set.centre, limits.rMin) + limits.wall;
    // The chord between neighbouring centres must hold one diameter plus a wall. A single hole is
    // exempt, since sin(π) is about 0 and would always drop it.
    const bool crowded = n > 1 && 2 * R * std::sin(kPi / n) < D + limits.wall;
    if (outside || inside || crowded) {
      set.screwsDropped = true;
    } else {
      for (int k = 0; k < n; ++k) {
        const double phi = screws.angle + 2 * kPi * k / n;
        set.loops.push_back(
            transformedChain(cubicArc(D / 2, 0, 2 * kPi),
                             Transform::translation(R * std::cos(phi), R * std::sin(phi))));
      }
      set.screwBand = ScrewBand{R - D / 2, R + D / 2};
      set.extent = std::max(set.extent, R + D / 2);
    }
  }
  return set;
}

CacheKey holeSetCacheKey(const HoleParams& hole, const ScrewParams& screws,
                         const HoleLimits& limits) {
  CacheKey key(CacheKind::Holes, {static_cast<double>(hole.type)});
  for (const std::optional<double>& v :
       {hole.d, hole.angle, hole.flat, hole.af, hole.bcd, hole.bore, hole.clearance})
    key.add(v);
  key.add(hole.key ? std::optional<double>(hole.key->b) : std::nullopt);
  key.add(hole.key ? std::optional<double>(hole.key->t2) : std::nullopt);
  key.add(hole.count ? std::optional<double>(*hole.count) : std::nullopt);
  key.setWord(hole.size);
  for (double v : {static_cast<double>(screws.count), screws.r, screws.d, screws.angle}) key.add(v);
  // rMax to 4 decimals, like the module it comes from.
  key.addBound(std::isfinite(limits.rMax) ? roundHalfUp(limits.rMax * 1e4) / 1e4 : limits.rMax, 4);
  key.add(limits.rMin);
  key.add(limits.wall);
  return key;
}

std::shared_ptr<const HoleSet> cachedHoleSet(GeometryCache& cache, const HoleParams& hole,
                                             const ScrewParams& screws, const HoleLimits& limits) {
  return cache.get<HoleSet>(holeSetCacheKey(hole, screws, limits),
                            [&] { return holeSet(hole, screws, limits); });
}

HubFit hubFit(const HubParams& hub, double radiusLimit, double pitch, const HoleSet& holes,
              double body) {
  HubFit fit;
  // Set before the early returns, so callers get the limits even without a hub. A pitch of 12.7
  // gives a module of about 4.04 and a wall of about 1.62.
  fit.limits = {holes.centre + holeWall(pitch / kPi), radiusLimit};
  if (hub.side == HubSide::None) return fit;
  const double width = std::max(body, hub.w);
  // The asked width includes the body, so a hub no wider than the body is simply absent and sets
  // neither flag.
  if (width <= body + 1e-9) return fit;
  const double radius = std::min(fit.limits.rMax, hub.d / 2);
  // With a hole extent of 5 and a wall of 1.62, a 12 mm hub has radius 6, below 6.62, and is
  // reported as too small.
  if (radius > fit.limits.rMin) {
    fit.hub = FittedHub{radius, width, hub.side == HubSide::Both ? HubSide::Both : HubSide::One};
    fit.trimmed = hub.d / 2 > fit.limits.rMax + 1e-9;
  } else {
    fit.tooSmall = true;
  }
  return fit;
}

}  // namespace cw
