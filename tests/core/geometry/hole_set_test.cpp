// Hole shapes, the fit rules of centre holes and screw circles, cache keys and hubs.
#include "core/geometry/hole_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/flatten.h"
#include "core/geometry/gear_geometry.h"
#include "core/geometry/geometry_cache.h"
#include "outline_checks.h"

namespace cw {
namespace {

HoleParams hole(HoleType type, std::optional<double> d = std::nullopt) {
  HoleParams h;
  h.type = type;
  h.d = d;
  return h;
}

HoleParams round(double d) { return hole(HoleType::Round, d); }

ScrewParams screws(int count, double r, double d, double angle = 0) { return {count, r, d, angle}; }

double farthest(const std::vector<Bezier>& loop) {
  double r = 0;
  for (const Point& p : flattenBeziers(loop, 1e-5)) r = std::max(r, norm(p));
  return r;
}

// Every loop closed, simple and counter-clockwise; the largest radius reached is the extent.
void expectSoundLoops(const std::vector<std::vector<Bezier>>& loops, double extent) {
  double reach = 0;
  for (size_t i = 0; i < loops.size(); ++i) {
    SCOPED_TRACE("loop " + std::to_string(i));
    EXPECT_TRUE(checks::allFinite(loops[i]));
    EXPECT_TRUE(checks::isClosedChain(loops[i]));
    EXPECT_TRUE(checks::isSimpleLoop(loops[i], 1e-4));
    EXPECT_GT(checks::signedArea(flattenBeziers(loops[i], 1e-4)), 0);
    reach = std::max(reach, farthest(loops[i]));
  }
  // Quarter-turn Bézier arcs bulge up to 0.03 % beyond their radius.
  EXPECT_NEAR(reach, extent, 3e-4 * extent);
}

struct ShapeCase {
  const char* name;
  HoleParams hole;
  size_t loops;
  double extent;
};

HoleParams with(HoleParams h, void (*set)(HoleParams&)) {
  set(h);
  return h;
}

TEST(HoleShape, ExtentsLoopsAndSoundness) {
  const double c3 = (5.5 + 0.4) / std::sqrt(3.0);  // M3 pocket circumradius
  const std::vector<ShapeCase> cases = {
      {"round", round(5), 1, 2.5},
      {"round below 0.1", round(0.01), 1, 0.05},
      {"dflat", hole(HoleType::DFlat, 10), 1, 5},
      {"dflat turned", with(hole(HoleType::DFlat, 10), [](HoleParams& h) { h.angle = 1; }), 1, 5},
      {"dflat flat past the centre",
       with(hole(HoleType::DFlat, 10), [](HoleParams& h) { h.flat = 0; }), 1, 5},
      {"doubleD", hole(HoleType::DoubleD, 8), 1, 4},
      {"doubleD zero flat", with(hole(HoleType::DoubleD, 8), [](HoleParams& h) { h.flat = 0; }), 1,
       4},
      // The 8–10 row: key 3 wide, hub depth 1.4; the corners reach √(5.4² + 1.5²).
      {"keyway 8", hole(HoleType::Keyway, 8), 1, std::hypot(5.4, 1.5)},
      {"keyway 5 (first row)", hole(HoleType::Keyway, 5), 1, std::hypot(3.5, 1)},
      {"keyway 200 (last row)", hole(HoleType::Keyway, 200), 1, std::hypot(107.4, 16)},
      {"keyway explicit key",
       with(hole(HoleType::Keyway, 10),
            [](HoleParams& h) {
              h.key = KeySize{4, 2};
              h.angle = 2;
            }),
       1, std::hypot(7, 2)},
      {"keyway key wider than the bore",
       with(hole(HoleType::Keyway, 10),
            [](HoleParams& h) {
              h.key = KeySize{40, 1};
            }),
       1, std::hypot(6, 4.75)},
      {"hex from d", hole(HoleType::Hex, 5), 1, 5 / std::sqrt(3.0)},
      {"hex across flats", with(hole(HoleType::Hex, 5), [](HoleParams& h) { h.af = 7; }), 1,
       7 / std::sqrt(3.0)},
      {"square", hole(HoleType::Square, 4), 1, 4 / std::sqrt(2.0)},
      {"nut trap at the centre", hole(HoleType::NutTrap), 1, c3},
      {"three M3 traps, 20 bolt circle, 5 bore",
       with(hole(HoleType::NutTrap),
            [](HoleParams& h) {
              h.count = 3;
              h.bcd = 20;
              h.bore = 5;
            }),
       4, 13.4064},
      {"unknown nut size reads as M3",
       with(hole(HoleType::NutTrap), [](HoleParams& h) { h.size = "M7"; }), 1, c3},
      {"M8 traps without bore",
       with(hole(HoleType::NutTrap),
            [](HoleParams& h) {
              h.size = "M8";
              h.count = 40;  // at most 24
              h.bcd = 200;
              h.clearance = 0;
            }),
       24, 100 + 13 / std::sqrt(3.0)},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HoleShape s = holeShape(c.hole);
    ASSERT_EQ(s.loops.size(), c.loops);
    EXPECT_NEAR(s.extent, c.extent, 1e-4);
    expectSoundLoops(s.loops, s.extent);
  }
  EXPECT_TRUE(holeShape(hole(HoleType::None, 5)).loops.empty());
  EXPECT_EQ(holeShape(hole(HoleType::None, 5)).extent, 0);
}

// The x of the loop's straight pieces (the flats), sorted.
std::vector<double> flatPositions(const std::vector<Bezier>& loop) {
  std::vector<double> xs;
  for (const Bezier& b : loop)
    if (isStraight(b) && std::fabs(b.p0.x - b.p3.x) < 1e-12) xs.push_back(b.p0.x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST(HoleShape, FlatsLieWhereTheirSizesSay) {
  // Ø 10 with the default flat 8.5 across the D: the flat lies 3.5 from the centre.
  const std::vector<double> d = flatPositions(holeShape(hole(HoleType::DFlat, 10)).loops[0]);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(d[0], 3.5, 1e-12);
  // Double-D default: 0.7·d across the flats.
  const std::vector<double> dd = flatPositions(holeShape(hole(HoleType::DoubleD, 10)).loops[0]);
  ASSERT_EQ(dd.size(), 2u);
  EXPECT_NEAR(dd[0], -3.5, 1e-12);
  EXPECT_NEAR(dd[1], 3.5, 1e-12);
  // The keyway bottom is the bore radius plus the hub depth, along the hole's angle.
  HoleParams k = hole(HoleType::Keyway, 8);
  k.angle = kPi / 2;
  const HoleShape keyway = holeShape(k);
  ASSERT_TRUE(keyway.key);
  EXPECT_EQ(keyway.key->b, 3);
  EXPECT_EQ(keyway.key->t2, 1.4);
  double top = 0;
  for (const Bezier& b : keyway.loops[0]) top = std::max(top, b.p0.y);
  EXPECT_NEAR(top, 5.4, 1e-12);
  // A hex's flat faces the angle: at angle 0 the rightmost points lie on x = s/2.
  double right = 0;
  const HoleShape hex = holeShape(hole(HoleType::Hex, 6));
  for (const Bezier& b : hex.loops[0]) right = std::max(right, b.p0.x);
  EXPECT_NEAR(right, 3, 1e-12);
  // Nut traps point a corner outwards.
  HoleParams traps = hole(HoleType::NutTrap);
  traps.count = 2;
  traps.bcd = 30;
  const HoleShape nuts = holeShape(traps);
  ASSERT_TRUE(nuts.nut);
  EXPECT_EQ(nuts.nut->size, "M3");
  EXPECT_NEAR(nuts.loops[0][0].p0.x, 15 + 5.9 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(nuts.loops[0][0].p0.y, 0, 1e-12);
}

TEST(KeyTable, RowsCoverEveryBore) {
  EXPECT_EQ(keyForBore(0.1).b, 2);
  EXPECT_EQ(keyForBore(7.999).b, 2);
  EXPECT_EQ(keyForBore(8).b, 3);
  EXPECT_EQ(keyForBore(129.9).b, 32);
  EXPECT_EQ(keyForBore(130).b, 32);
  const std::vector<KeySpec>& t = keyTable();
  for (size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i].from, t[i - 1].to);
  EXPECT_EQ(nutForSize("M12").s, 18);
  EXPECT_EQ(nutForSize("").s, 5.5);
}

// The default gear: 15 teeth, module 2, root radius 12.5, Ø 5 round hole, wall 0.8.
HoleLimits defaultGear() { return wheelHoleLimits(12.5, 2); }

struct FitCase {
  const char* name;
  HoleParams hole;
  ScrewParams screws;
  HoleLimits limits;
  bool holeDropped;
  bool screwsDropped;
  size_t loops;
  double extent;
};

TEST(HoleSet, FitRules) {
  const HoleLimits gear = defaultGear();
  HoleParams keyway8 = hole(HoleType::Keyway, 8);
  const std::vector<FitCase> cases = {
      {"two Ø 3 on radius 5 are kept", round(5), screws(2, 5, 3), gear, false, false, 3, 6.5},
      {"on radius 4 they are dropped", round(5), screws(2, 4, 3), gear, false, true, 1, 2.5},
      {"outer edge past rf − 0.8·m", round(5), screws(2, 9.5, 3), gear, false, true, 1, 2.5},
      {"outer edge exactly at the limit", round(5), screws(2, 9, 3), HoleLimits{10.5, 0, 0.8},
       false, false, 3, 10.5},
      {"neighbours too close", round(5), screws(12, 6.5, 3), gear, false, true, 1, 2.5},
      {"neighbours far enough", round(5), screws(8, 6.5, 3), gear, false, false, 9, 8},
      {"a single hole has no neighbour", round(5), screws(1, 7, 4), gear, false, false, 2, 9},
      {"a 40 mm centre hole is left out", round(40), {}, gear, true, false, 0, 0},
      {"then screws meet the wall alone", round(40), screws(2, 2.5, 3), gear, true, false, 2, 4},
      {"which the kept Ø 5 hole would not allow", round(5), screws(2, 2.5, 3), gear, false, true, 1,
       2.5},
      {"zero count is no circle", round(5), screws(0, 5, 3), gear, false, false, 1, 2.5},
      {"zero radius is no circle", round(5), screws(4, 0, 3), gear, false, false, 1, 2.5},
      {"root 16.4, module 1: keyway 8 and four Ø 3 on radius 9", keyway8, screws(4, 9, 3),
       wheelHoleLimits(16.4, 1), false, false, 5, 10.5},
      {"ring rim: holes clear of rf + 0.8·m + wall", hole(HoleType::None), screws(6, 35.9, 1),
       ringHoleLimits(32.5, 38.5, 2), false, false, 6, 36.4},
      {"ring rim: too close to the teeth", hole(HoleType::None), screws(6, 35, 1),
       ringHoleLimits(32.5, 38.5, 2), false, true, 0, 0},
      // A 4-tooth gear without shift leaves rf − 0.8·m below zero: no room at all.
      {"no room at all", round(1), screws(1, 0.5, 0.2), wheelHoleLimits(1.5, 2), true, true, 0, 0},
      {"no limits", round(100), screws(3, 80, 10), HoleLimits{}, false, false, 4, 85},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HoleSet s = holeSet(c.hole, c.screws, c.limits);
    EXPECT_EQ(s.holeDropped, c.holeDropped);
    EXPECT_EQ(s.screwsDropped, c.screwsDropped);
    ASSERT_EQ(s.loops.size(), c.loops);
    EXPECT_NEAR(s.extent, c.extent, 1e-12);
    EXPECT_EQ(s.screwBand.has_value(), c.screws.count > 0 && !c.screwsDropped && c.screws.r > 0);
    if (!s.loops.empty()) expectSoundLoops(s.loops, s.extent);
    std::vector<std::string> words;
    if (c.holeDropped) words.emplace_back("hole");
    if (c.screwsDropped) words.emplace_back("screws");
    EXPECT_EQ(s.dropped(), words);
  }
}

// Nut-trap pockets that meet each other or the bore would fill back in where they overlap:
// the whole centre hole is left out instead.
TEST(HoleSet, OverlappingNutTrapsAreLeftOut) {
  // An M3 pocket with the default clearance: circumradius c = 5.9 / √3, a corner pointing
  // outwards (and so one pointing at the centre).
  const double c = 5.9 / std::sqrt(3.0);
  auto traps = [](int count, double bcd, double bore) {
    HoleParams h = hole(HoleType::NutTrap);
    h.count = count;
    h.bcd = bcd;
    h.bore = bore;
    return h;
  };
  struct Case {
    const char* name;
    HoleParams hole;
    bool overlapping;
  };
  const Case cases[] = {
      // Two pockets face each other corner to corner: they meet when bcd/2 < c.
      {"two pockets apart", traps(2, 2 * c + 0.02, 0), false},
      {"two pockets overlapping", traps(2, 2 * c - 0.02, 0), true},
      // The inner corner lies at bcd/2 − c from the centre.
      {"bore clear of the pocket", traps(1, 20, 2 * (10 - c) - 0.02), false},
      {"bore reaching the pocket", traps(1, 20, 2 * (10 - c) + 0.02), true},
      {"bore inside the pocket", traps(1, 2, 1), true},
      {"24 M3 on a 20 mm circle", traps(24, 20, 0), true},
      {"three M3 on a 20 mm circle with a 5 mm bore", traps(3, 20, 5), false},
      {"one nut at the centre", traps(1, 0, 8), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(holeShape(k.hole).overlapping, k.overlapping);
    const HoleSet set = holeSet(k.hole, screws(2, 30, 3), {40, 0, 0.8});
    EXPECT_EQ(set.holeDropped, k.overlapping);
    EXPECT_EQ(set.centre, k.overlapping ? 0 : holeShape(k.hole).extent);
    // The screw circle is still measured, against the wall alone when the hole went.
    EXPECT_FALSE(set.screwsDropped);
    EXPECT_EQ(set.loops.size(), (k.overlapping ? 0 : holeShape(k.hole).loops.size()) + 2);
  }
}

TEST(HoleSet, KeptPartsAreRecorded) {
  const HoleSet s =
      holeSet(hole(HoleType::Keyway, 8), screws(4, 9, 3, kPi / 4), wheelHoleLimits(16.4, 1));
  ASSERT_TRUE(s.screwBand);
  EXPECT_DOUBLE_EQ(s.screwBand->rIn, 7.5);
  EXPECT_DOUBLE_EQ(s.screwBand->rOut, 10.5);
  EXPECT_NEAR(s.centre, std::hypot(5.4, 1.5), 1e-12);
  ASSERT_TRUE(s.key);
  EXPECT_EQ(s.key->b, 3);
  // The centre hole first, then the screw holes from the first one's angle on.
  const HoleShape centre = holeShape(hole(HoleType::Keyway, 8));
  ASSERT_EQ(s.loops.size(), 5u);
  EXPECT_EQ(s.loops[0].size(), centre.loops[0].size());
  for (int k = 0; k < 4; ++k) {
    const double phi = kPi / 4 + k * kPi / 2;
    double sx = 0, sy = 0;
    for (const Bezier& b : s.loops[1 + k]) {
      sx += b.p0.x / 4;
      sy += b.p0.y / 4;
      EXPECT_NEAR(distance(b.p0, Point{9 * std::cos(phi), 9 * std::sin(phi)}), 1.5, 1e-12);
    }
    EXPECT_NEAR(sx, 9 * std::cos(phi), 1e-12);
    EXPECT_NEAR(sy, 9 * std::sin(phi), 1e-12);
  }
}

TEST(HoleSet, LimitsOfEachWheel) {
  // The default gear through its own geometry: rMax = rf − 1.6.
  const GearGeometry g = gearGeometry({15, 2, degrees(20), 0, 0, 0, 0.002});
  const HoleLimits l = wheelHoleLimits(g.rf, 2);
  EXPECT_NEAR(l.rMax, 10.9, 1e-9);
  EXPECT_EQ(l.rMin, 0);
  EXPECT_EQ(l.wall, 0.8);
  const HoleLimits r = ringHoleLimits(32.5, 38.5, 3);
  EXPECT_DOUBLE_EQ(r.rMax, 36.1);
  EXPECT_DOUBLE_EQ(r.rMin, 34.9);
  EXPECT_DOUBLE_EQ(r.wall, 1.2);
}

TEST(HoleSet, CachedUnderHolesKeys) {
  const HoleParams a = round(5);
  HoleParams zeroAngle = a;
  zeroAngle.angle = 0;
  const CacheKey key = holeSetCacheKey(a, screws(2, 5, 3), defaultGear());
  EXPECT_EQ(key.kind(), CacheKind::Holes);
  // An unset value and an explicit zero are different records for some shapes.
  EXPECT_NE(key, holeSetCacheKey(zeroAngle, screws(2, 5, 3), defaultGear()));
  EXPECT_NE(key, holeSetCacheKey(a, screws(2, 5, 3.5), defaultGear()));
  EXPECT_NE(holeSetCacheKey(a, {}, HoleLimits{}), holeSetCacheKey(a, {}, {0, 0, 0.8}));
  HoleParams nut = hole(HoleType::NutTrap);
  HoleParams nut8 = nut;
  nut8.size = "M8";
  EXPECT_NE(holeSetCacheKey(nut, {}, {}), holeSetCacheKey(nut8, {}, {}));

  GeometryCache cache;
  cache.beginSolve();
  const auto first = cachedHoleSet(cache, a, screws(2, 5, 3), defaultGear());
  const auto again = cachedHoleSet(cache, a, screws(2, 5, 3), defaultGear());
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(first->loops.size(), 3u);
  cache.endSolve();
  EXPECT_TRUE(cache.contains(key));
}

struct HubCase {
  const char* name;
  HubParams hub;
  bool made;
  double r;
  double width;
  HubSide side;
  bool trimmed;
  bool tooSmall;
};

TEST(HubFit, SizesTrimsAndRefusals) {
  // Pitch 6 (wall 0.8), a Ø 5 bore: floor 3.3; the chain leaves a radius of 10.
  const HoleSet holes = holeSet(round(5), {}, {});
  const double limit = 10, pitch = 6, body = 2.8;
  const std::vector<HubCase> cases = {
      {"no side", {HubSide::None, 16, 10}, false, 0, 0, HubSide::None, false, false},
      {"one side", {HubSide::One, 16, 10}, true, 8, 10, HubSide::One, false, false},
      {"both sides", {HubSide::Both, 16, 10}, true, 8, 10, HubSide::Both, false, false},
      {"trimmed to the chain's room",
       {HubSide::One, 30, 10},
       true,
       10,
       10,
       HubSide::One,
       true,
       false},
      {"exactly at the limit is not trimmed",
       {HubSide::One, 20, 10},
       true,
       10,
       10,
       HubSide::One,
       false,
       false},
      {"no wider than the body", {HubSide::One, 16, 2.8}, false, 0, 0, HubSide::None, false, false},
      {"too small around the bore", {HubSide::One, 6, 10}, false, 0, 0, HubSide::None, false, true},
  };
  for (const HubCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HubFit f = hubFit(c.hub, limit, pitch, holes, body);
    EXPECT_NEAR(f.limits.rMin, 3.3, 1e-12);
    EXPECT_EQ(f.limits.rMax, 10);
    ASSERT_EQ(f.hub.has_value(), c.made);
    if (c.made) {
      EXPECT_DOUBLE_EQ(f.hub->r, c.r);
      EXPECT_DOUBLE_EQ(f.hub->width, c.width);
      EXPECT_EQ(f.hub->side, c.side);
    }
    EXPECT_EQ(f.trimmed, c.trimmed);
    EXPECT_EQ(f.tooSmall, c.tooSmall);
  }
  // A coarse chain's wall is 0.4·p/π.
  EXPECT_NEAR(hubFit({HubSide::One, 40, 10}, 30, 31.75, holes, 10).limits.rMin,
              2.5 + 0.4 * 31.75 / kPi, 1e-12);
}

}  // namespace
}  // namespace cw
