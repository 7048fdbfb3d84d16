// The geometry cache: keys, sharing, rounding and pruning after a derivation.
#include "core/geometry/geometry_cache.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/common/math.h"
#include "core/common/numbers.h"

namespace cw {
namespace {

// A second record type, so that one cache is seen to hold records of different types; value tells
// which builder made the record.
struct OtherRecord {
  int value = 0;
};

TEST(GeometryCache, KeysAgreeExactlyWhenTheNumbersRoundAlikeToSixDecimals) {
  const CacheKey base(CacheKind::Gear, {15, 2, 0.3490658503988659, 0});
  // 0.34906585 and the base angle both round to 0.349066, and 4e-7 rounds to 0.
  EXPECT_EQ(CacheKey(CacheKind::Gear, {15, 2, 0.34906585, 4e-7}), base);
  // A tiny negative number must land on plain zero, without a sign that would split the key in
  // two.
  EXPECT_EQ(CacheKey(CacheKind::Gear, {15, 2, 0.3490658503988659, -4e-7}), base);
  EXPECT_EQ(CacheKey(CacheKind::Gear, {15, 2, 0.3490658503988659, -0.0}), base);
  EXPECT_NE(CacheKey(CacheKind::Gear, {15, 2, 0.349067, 0}), base);
  EXPECT_NE(CacheKey(CacheKind::Gear, {15, 2, 0.3490658503988659, 2e-6}), base);
  EXPECT_NE(CacheKey(CacheKind::Ring, {15, 2, 0.3490658503988659, 0}), base);
  // Run together, both lists read 152, so the key has to keep the borders between its numbers. The
  // next check does the same for their count: a trailing 0 is not dropped.
  EXPECT_NE(CacheKey(CacheKind::Gear, {1, 52}), CacheKey(CacheKind::Gear, {15, 2}));
  EXPECT_NE(CacheKey(CacheKind::Gear, {15, 2}), CacheKey(CacheKind::Gear, {15, 2, 0}));
  EXPECT_NE(CacheKey(CacheKind::Pulley, {20}).setWord("HTD5M"),
            CacheKey(CacheKind::Pulley, {20}).setWord("HTD8M"));
  // Unset and unbounded values are values of their own.
  const auto with = [](auto add) {
    CacheKey key(CacheKind::Holes);
    add(key);
    return key;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const CacheKey unset = with([](CacheKey& k) { k.add(std::nullopt); });
  const CacheKey unbounded = with([&](CacheKey& k) { k.addBound(inf, 4); });
  // The extremes are here because a marker stored as an extreme number would collide with one of
  // them; infinity added as a plain number also differs from an infinite bound.
  for (const double x : {0.0, -0.0, inf, -9.2e18, std::numeric_limits<double>::lowest()}) {
    const CacheKey number = with([&](CacheKey& k) { k.add(x); });
    EXPECT_NE(number, unset) << x;
    EXPECT_NE(number, unbounded) << x;
  }
  EXPECT_NE(unset, unbounded);
}

// Keys were once text: "kind|n1|n2|…", each number written with formatFixed to 6 decimals.
// Two numbers make one key exactly when that text was the same.
TEST(GeometryCache, NumbersAreOneValueExactlyWhenTheirSixDecimalTextIsOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The list gathers borders: 5e-7 and 4.999999e-7 lie at the half-way point of rounding, 9.2e12
  // times a million comes close to the signed 64-bit limit of about 9.22e18, and 1e303 times a
  // million overflows a double while 1e300 does not.
  const double values[] = {0.0,
                           -0.0,
                           4e-7,
                           -4e-7,
                           5e-7,
                           -5e-7,
                           4.999999e-7,
                           1e-6,
                           2e-6,
                           0.3490658503988659,
                           0.34906585,
                           0.349067,
                           15,
                           15.0000004,
                           -15.0000005,
                           1234567.8912345,
                           1234567.8912355,
                           nan,
                           -nan,
                           inf,
                           -inf,
                           1e12,
                           9.2e12 - 1e-3,
                           9.2e12,
                           9.2e12 + 0.4,
                           1e13,
                           1e13 + 0.5,
                           1e13 + 1,
                           1e13 + 1.5,
                           -1e13 - 0.5,
                           1e300,
                           1e303,
                           -1e303,
                           std::numeric_limits<double>::max()};
  for (const double a : values) {
    for (const double b : values) {
      // The expected answer comes from the text of each ordered pair, a number with itself
      // included, so a value added to the list needs no result written by hand.
      const bool sameText = formatFixed(a, 6) == formatFixed(b, 6);
      const CacheKey ka(CacheKind::Gear, {a});
      const CacheKey kb(CacheKind::Gear, {b});
      EXPECT_EQ(ka == kb, sameText) << formatFixed(a, 6) << " " << formatFixed(b, 6);
      // Equal keys must hash alike or a hashed lookup would miss them; unequal keys may collide,
      // so nothing is asked of them.
      if (ka == kb) {
        EXPECT_EQ(ka.hash(), kb.hash());
      }
    }
  }
}

TEST(GeometryCache, GearKeysFollowEveryParameterThatShapesTheOutline) {
  const GearParams p{15, 2, degrees(20), 0, 0, 0.25, 0};
  GearParams explicitTol = p;
  explicitTol.tol = 0.002;  // the default 0.001·m written out
  EXPECT_EQ(gearCacheKey(explicitTol), gearCacheKey(p));
  // Alters one field of a copy and compares the keys. A shaping field left out of the key would
  // let two different gears share one outline, so a new field needs its own line below.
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
  // This compares the handles, so it shows that the very same record came back and not merely an
  // equal one.
  EXPECT_EQ(cachedGearGeometry(cache, nearA), ga);
  const auto gb = cachedGearGeometry(cache, b);
  int builds = 0;
  const CacheKey otherKey(CacheKind::Rack, {1});
  const auto other = cache.get<OtherRecord>(otherKey, [&] {
    ++builds;
    return OtherRecord{7};
  });
  // The key is already present, so this builder does not run: builds stays at 1 and the value
  // stays 7.
  cache.get<OtherRecord>(otherKey, [&] {
    ++builds;
    return OtherRecord{8};
  });
  cache.endSolve();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(other->value, 7);
  EXPECT_EQ(ga->N, 15);
  EXPECT_EQ(gb->N, 20);
  // Gear a, gear b and the rack-keyed record; nearA added no entry.
  EXPECT_EQ(cache.size(), 3u);

  // The next derivation uses only gear a: the others are dropped, a is kept as it was.
  cache.beginSolve();
  EXPECT_EQ(cachedGearGeometry(cache, a), ga);
  // Entries not asked for since beginSolve are dropped here, so a record must be fetched between
  // the two calls to stay cached.
  cache.endSolve();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.contains(gearCacheKey(a)));
  EXPECT_FALSE(cache.contains(gearCacheKey(b)));
  EXPECT_EQ(gb->N, 20);  // a record handed out survives its entry
  // The handle gb keeps the old record alive, so a new one cannot reuse its address and the
  // inequality proves a fresh build.
  EXPECT_NE(cachedGearGeometry(cache, b), gb);
}

}  // namespace
}  // namespace cw
