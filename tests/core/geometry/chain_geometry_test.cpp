// Sprocket forms, the chain table's build facts, link plates, the chain path and the
// snapped wheel distance.
#include "core/geometry/chain_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/chain_path.h"
#include "core/geometry/flatten.h"
#include "outline_checks.h"

namespace cw {
namespace {

using K = SegmentKind;

// The default set: 04C on 18 and 12 teeth.
TEST(Sprocket, DefaultSetRadiiSeatAndSegments) {
  struct Case {
    int N;
    double pitchDiameter, tipDiameter, seatingDeg;
  };
  const ChainSpec& c = chainForKey("04C");
  for (const Case& k : {Case{18, 36.5682, 40.1297, 135}, Case{12, 24.5345, 27.9549, 132.5}}) {
    SCOPED_TRACE(k.N);
    const SprocketGeometry g = sprocketGeometry(k.N, c.p, c.d1);
    EXPECT_NEAR(2 * g.R, k.pitchDiameter, 5e-5);
    EXPECT_NEAR(2 * g.ra, k.tipDiameter, 5e-5);
    // Halfway between the standard's least and greatest tip diameters.
    const double daMin = 2 * g.R + c.p * (1 - 1.6 / k.N) - c.d1;
    const double daMax = 2 * g.R + 1.25 * c.p - c.d1;
    EXPECT_NEAR(2 * g.ra, (daMin + daMax) / 2, 1e-9);
    ASSERT_EQ(g.stats.segmentsPerTooth, 5);
    EXPECT_EQ(g.stats.totalSegments, 5 * k.N);
    EXPECT_EQ(std::vector<K>(g.types.begin(), g.types.begin() + 5),
              (std::vector<K>{K::Flank, K::Root, K::Root, K::Flank, K::Tip}));
    // The seat spans the seating angle about the roller centre (R, 0) at the seat radius.
    const Point roller{g.R, 0};
    const Point a = g.outline[1].p0 - roller, b = g.outline[2].p3 - roller;
    const double ri = 0.505 * c.d1 + 0.069 * std::cbrt(c.d1);
    EXPECT_NEAR(norm(a), ri, 1e-12);
    EXPECT_NEAR(norm(b), ri, 1e-12);
    EXPECT_NEAR(std::acos(dot(a, b) / (ri * ri)), degrees(k.seatingDeg), 1e-9);
    EXPECT_NEAR(g.rf, g.R - ri, 1e-12);
    EXPECT_NEAR(g.rFlank, norm(g.outline[3].p0), 1e-12);
    ASSERT_EQ(g.loops.size(), 1u);
    EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 1e-4));
  }
}

// Few teeth on a coarse chain: the flank reaches the tooth's centre line before the tip
// circle, so the pitch has no tip arc and neighbouring flanks meet in a point.
TEST(Sprocket, PointedTeethAndEveryChainStaySound) {
  for (const ChainSpec& c : chainTable()) {
    for (int N : {6, 7, 9, 25, 60, 200}) {
      SCOPED_TRACE(std::string(c.key) + " N=" + std::to_string(N));
      const SprocketGeometry g = sprocketGeometry(N, c.p, c.d1);
      EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 1e-3));
      EXPECT_GT(g.ra, g.rFlank);
      EXPECT_GT(g.rFlank, g.rf);
      const int spt = g.stats.segmentsPerTooth;
      EXPECT_TRUE(spt == 4 || spt == 5);
      if (spt == 4) {
        const Point tip = g.outline[3].p3;
        EXPECT_NEAR(std::atan2(tip.y, tip.x), kPi / N, 1e-6);
      }
    }
  }
}

TEST(ChainTable, BuildFactsOfEveryChain) {
  struct Case {
    const char* key;
    double toothWidth, overPlates;
  };
  const Case cases[] = {{"04C", 2.883, 6.14},  {"05B", 2.79, 6.2},      {"06B", 5.3196, 10.92},
                        {"06C", 4.3524, 9.76}, {"08A", 7.3005, 13.93},  {"08B", 7.2075, 14.15},
                        {"10A", 8.93, 17.52},  {"12A", 11.9415, 22.25}, {"16A", 14.9625, 28.75}};
  ASSERT_EQ(chainTable().size(), std::size(cases));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    const ChainSpec& c = chainForKey(k.key);
    EXPECT_EQ(c.key, k.key);
    EXPECT_NEAR(toothWidth(c), k.toothWidth, 1e-9);
    EXPECT_NEAR(widthOverPlates(c), k.overPlates, 1e-9);
  }
  EXPECT_EQ(chainForKey("unknown").key, "08A");
  EXPECT_EQ(chainForKey("").key, "08A");
  EXPECT_EQ(chainForKey("04C").name, "04C / ANSI 25");
}

TEST(ChainTable, HubRadiusLimits) {
  const ChainSpec& c = chainForKey("04C");
  EXPECT_NEAR(2 * hubRadiusLimit(c, 18), 29.0126, 5e-5);
  EXPECT_NEAR(2 * hubRadiusLimit(c, 12), 16.6985, 5e-5);
  // Three teeth: cot 60° · 6.35 = 3.666 leaves less than a plate: no room at all; fewer
  // teeth read as three.
  EXPECT_EQ(hubRadiusLimit(c, 3), 0);
  EXPECT_EQ(hubRadiusLimit(c, 1), 0);
  // 16A on 40 teeth: 25.4·cot 4.5° − 1 − 24.13.
  EXPECT_NEAR(hubRadiusLimit(chainForKey("16A"), 40),
              (25.4 / std::tan(degrees(4.5)) - 1 - 24.13) / 2, 1e-9);
}

TEST(LinkPlate, OuterAndInnerShapes) {
  struct Case {
    double depth, waist;
  };
  const double p = 12.7;
  for (const Case& k : {Case{12.07, kOuterPlateWaist}, Case{10.4, kInnerPlateWaist}}) {
    SCOPED_TRACE(k.waist);
    const std::vector<Bezier> loop = linkPlate(p, k.depth, k.waist);
    EXPECT_TRUE(checks::isClosedChain(loop));
    const std::vector<Point> poly = flattenBeziers(loop, 1e-4);
    EXPECT_TRUE(checks::isSimplePolygon(poly));
    EXPECT_GT(checks::signedArea(poly), 0);
    double xMin = 1e9, xMax = -1e9, yMax = -1e9, waist = 1e9;
    for (const Point& q : poly) {
      xMin = std::min(xMin, q.x);
      xMax = std::max(xMax, q.x);
      yMax = std::max(yMax, q.y);
      if (std::fabs(q.x - p / 2) < 0.05 && q.y > 0) waist = std::min(waist, q.y);
    }
    const double h = k.depth / 2;
    // Quarter-turn cubic arcs stand off their circle by up to 2.7e-4 of the radius.
    EXPECT_NEAR(xMin, -h, 3e-4 * h);
    EXPECT_NEAR(xMax, p + h, 3e-4 * h);
    EXPECT_NEAR(yMax, h, 3e-4 * h);
    // Half the plate's depth at the middle: the waist arc's top.
    const double rho = std::hypot(p / 2, p * k.waist) - h;
    EXPECT_NEAR(waist, p * k.waist - rho, 2e-3);
    EXPECT_LT(waist, h);
  }
}

TEST(ChainDistance, DefaultSetSnapsToThirtyEightLinks) {
  const ChainSpec& c = chainForKey("04C");
  const SprocketGeometry a = sprocketGeometry(18, c.p, c.d1), b = sprocketGeometry(12, c.p, c.d1);
  const SnappedDistance s = snapDistance(a.R, b.R, 18, 12, c.p, 70, true);
  EXPECT_EQ(s.count, 38);
  EXPECT_NEAR(s.d, 72.7722, 5e-5);
  EXPECT_NEAR(s.count * c.p, 241.3, 1e-9);
}

// The chain closes: at the snapped distance the path is exactly the link count.
TEST(ChainDistance, ThePathClosesOnAWholeEvenCount) {
  struct Case {
    const char* key;
    int NA, NB;
    double target;
  };
  const Case cases[] = {
      {"04C", 18, 12, 70},  {"04C", 18, 12, 0},    {"04C", 20, 20, 100},  {"08A", 20, 20, 1},
      {"08A", 9, 120, 300}, {"16A", 200, 6, 2000}, {"06B", 6, 6, 20},     {"12A", 25, 17, 1e5},
      {"05B", 13, 40, 150}, {"10A", 200, 200, 50}, {"04C", 17, 11, 63.3}, {"06C", 15, 45, 222},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " " + std::to_string(k.NA) + "/" + std::to_string(k.NB) +
                 " @" + std::to_string(k.target));
    const ChainSpec& c = chainForKey(k.key);
    const double RA = sprocketGeometry(k.NA, c.p, c.d1).R;
    const double RB = sprocketGeometry(k.NB, c.p, c.d1).R;
    const SnappedDistance s = snapDistance(RA, RB, k.NA, k.NB, c.p, k.target, true);
    EXPECT_EQ(s.count % 2, 0);
    const double least = RA + RB + c.p / 2;
    EXPECT_GE(s.d, least);
    const ChainPath path = chainPath(RA, RB, k.NA, k.NB, c.p, s.d);
    EXPECT_NEAR(path.total, s.count, 1e-9);
    // Never shorter than the least distance allows, and the nearest even count otherwise.
    EXPECT_GE(s.count, chainPath(RA, RB, k.NA, k.NB, c.p, least).total - 1e-9);
    const double exact = chainPath(RA, RB, k.NA, k.NB, c.p, std::max(k.target, least)).total;
    if (k.target > least) {
      EXPECT_LE(std::fabs(exact - s.count), 1 + 1e-9);
    }
  }
}

TEST(ChainDistance, OddTotalsAndLowTargets) {
  const ChainSpec& c = chainForKey("04C");
  const double RA = sprocketGeometry(18, c.p, c.d1).R, RB = sprocketGeometry(12, c.p, c.d1).R;
  auto totalAt = [&](double d) { return chainPath(RA, RB, 18, 12, c.p, d).total; };
  auto distanceFor = [&](double total) {
    double lo = RA + RB, hi = 1000;
    for (int i = 0; i < 200; ++i) ((totalAt((lo + hi) / 2) < total) ? lo : hi) = (lo + hi) / 2;
    return lo;
  };
  // Exact totals of 38.8 and 39.2 both round to 39; an odd count moves to the even neighbour
  // on the exact value's side.
  EXPECT_EQ(snapDistance(RA, RB, 18, 12, c.p, distanceFor(38.8), true).count, 38);
  EXPECT_EQ(snapDistance(RA, RB, 18, 12, c.p, distanceFor(39.2), true).count, 40);
  EXPECT_EQ(snapDistance(RA, RB, 18, 12, c.p, distanceFor(39.2), false).count, 39);
  // Below the least distance: raised to it, and the count covers what it needs.
  const double least = RA + RB + c.p / 2;
  const double needed = totalAt(least);
  for (double target : {0.0, -5.0, 10.0, least - 1e-9, std::nan("")}) {
    const SnappedDistance s = snapDistance(RA, RB, 18, 12, c.p, target, true);
    EXPECT_GE(s.count, needed);
    EXPECT_LT(s.count, needed + 2);
    EXPECT_NEAR(totalAt(s.d), s.count, 1e-9);
  }
}

TEST(ChainPathShape, PositionsRunClockwiseAroundTheOffsetLoop) {
  const double RA = 18.2841, RB = 12.2673, p = 6.35, d = 72.7722;
  const ChainPath path = chainPath(RA, RB, 18, 12, p, d);
  EXPECT_NEAR(path.beta, std::asin((RA - RB) / d), 1e-15);
  EXPECT_NEAR(path.span, std::sqrt(d * d - (RA - RB) * (RA - RB)), 1e-12);
  // Continuous across every joint, unit directions, steps of the right length.
  const double joints[] = {0, path.WA, path.WA + path.L, path.WA + path.L + path.WB, path.total};
  for (double s : joints) {
    const PathPoint before = path.pos(s - 1e-9), after = path.pos(s + 1e-9);
    EXPECT_LT(distance(before.at, after.at), 1e-6) << s;
    EXPECT_LT(distance(before.direction, after.direction), 1e-6) << s;
  }
  EXPECT_NEAR(path.pos(0).at.x, RA * std::sin(path.beta), 1e-12);
  EXPECT_NEAR(path.pos(0).at.y, -RA * std::cos(path.beta), 1e-12);
  EXPECT_LT(distance(path.pos(-1.5).at, path.pos(path.total - 1.5).at), 1e-9);
  // A chord of one pitch on either sprocket is p.
  EXPECT_NEAR(distance(path.pos(1).at, path.pos(2).at), p, 1e-3);
  const double onB = path.WA + path.L + 1;
  EXPECT_NEAR(distance(path.pos(onB).at, path.pos(onB + 1).at), p, 1e-3);
  // The loop at offset 0 passes through every sampled position; a grown loop encloses them
  // and runs clockwise.
  const std::vector<Bezier> loop = path.offsetLoop(0);
  EXPECT_TRUE(checks::isClosedChain(loop));
  const std::vector<Point> poly = flattenBeziers(loop, 1e-5);
  EXPECT_LT(checks::signedArea(poly), 0);
  for (double s = 0; s < path.total; s += 0.37) {
    const Point q = path.pos(s).at;
    double nearest = 1e9;
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
      const Point a = poly[i], e = poly[i + 1] - a;
      const double t = std::clamp(dot(q - a, e) / dot(e, e), 0.0, 1.0);
      nearest = std::min(nearest, distance(q, a + e * t));
    }
    // Quarter-turn cubic arcs stand off their circle by up to 2.7e-4 of the radius.
    EXPECT_LT(nearest, 3e-4 * RA) << s;
  }
  const std::vector<Point> grown = flattenBeziers(path.offsetLoop(2), 1e-5);
  EXPECT_LT(checks::signedArea(grown), 0);
  double xMin = 1e9, xMax = -1e9;
  for (const Point& q : grown) {
    xMin = std::min(xMin, q.x);
    xMax = std::max(xMax, q.x);
  }
  EXPECT_NEAR(xMin, -(RA + 2), 1e-4);
  EXPECT_NEAR(xMax, d + RB + 2, 1e-4);
}

}  // namespace
}  // namespace cw
