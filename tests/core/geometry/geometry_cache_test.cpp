// The geometry cache: keys, sharing, rounding and pruning after a derivation.
#include "core/geometry/geometry_cache.h"

#include <gtest/gtest.h>

#include "core/common/math.h"

namespace cw {
namespace {

struct OtherRecord {
  int value = 0;
};

TEST(GeometryCache, KeysAgreeExactlyWhenTheNumbersRoundAlikeToSixDecimals) {
  const std::string base = cacheKey("gear", {15, 2, 0.3490658503988659, 0});
  EXPECT_EQ(cacheKey("gear", {15, 2, 0.34906585, 4e-7}), base);
  EXPECT_EQ(cacheKey("gear", {15, 2, 0.3490658503988659, -4e-7}), base);  // no "-0"
  EXPECT_NE(cacheKey("gear", {15, 2, 0.349067, 0}), base);
  EXPECT_NE(cacheKey("gear", {15, 2, 0.3490658503988659, 2e-6}), base);
  EXPECT_NE(cacheKey("ring", {15, 2, 0.3490658503988659, 0}), base);
  // Separated numbers never run together.
  EXPECT_NE(cacheKey("gear", {1, 52}), cacheKey("gear", {15, 2}));
  EXPECT_NE(cacheKey("gear", {15, 2}), cacheKey("gear", {15, 2, 0}));
}

TEST(GeometryCache, GearKeysFollowEveryParameterThatShapesTheOutline) {
  const GearParams p{15, 2, degrees(20), 0, 0, 0.25, 0};
  GearParams explicitTol = p;
  explicitTol.tol = 0.002;  // the default 0.001·m written out
  EXPECT_EQ(gearCacheKey(explicitTol), gearCacheKey(p));
  const auto changed = [&](auto change) {
    GearParams q = p;
    change(q);
    return gearCacheKey(q) != gearCacheKey(p);
  };
  EXPECT_TRUE(changed([](GearParams& q) { q.N = 16; }));
  EXPECT_TRUE(changed([](GearParams& q) { q.m = 2.5; }));
  EXPECT_TRUE(changed([](GearParams& q) { q.alpha = degrees(25); }));
  EXPECT_TRUE(changed([](GearParams& q) { q.x = 0.1; }));
  EXPECT_TRUE(changed([](GearParams& q) { q.tipReduction = 0.05; }));
  EXPECT_TRUE(changed([](GearParams& q) { q.backlash = 0.3; }));
  EXPECT_TRUE(changed([](GearParams& q) { q.tol = 0.01; }));
}

TEST(GeometryCache, SharesOneRecordPerKeyAndPrunesUnusedEntries) {
  GeometryCache cache;
  const GearParams a{15, 2, degrees(20), 0, 0, 0, 0.002};
  GearParams nearA = a;
  nearA.x = 1e-8;  // rounds to the same key
  const GearParams b{20, 2, degrees(20), 0, 0, 0, 0.002};

  cache.beginSolve();
  const auto ga = cachedGearGeometry(cache, a);
  EXPECT_EQ(cachedGearGeometry(cache, nearA), ga);
  const auto gb = cachedGearGeometry(cache, b);
  int builds = 0;
  const auto other = cache.get<OtherRecord>("other|1", [&] {
    ++builds;
    return OtherRecord{7};
  });
  cache.get<OtherRecord>("other|1", [&] {
    ++builds;
    return OtherRecord{8};
  });
  cache.endSolve();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(other->value, 7);
  EXPECT_EQ(ga->N, 15);
  EXPECT_EQ(gb->N, 20);
  EXPECT_EQ(cache.size(), 3u);

  // The next derivation uses only gear a: the others are dropped, a is kept as it was.
  cache.beginSolve();
  EXPECT_EQ(cachedGearGeometry(cache, a), ga);
  cache.endSolve();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.contains(gearCacheKey(a)));
  EXPECT_FALSE(cache.contains(gearCacheKey(b)));
  EXPECT_EQ(gb->N, 20);  // a record handed out survives its entry
  EXPECT_NE(cachedGearGeometry(cache, b), gb);
}

}  // namespace
}  // namespace cw
