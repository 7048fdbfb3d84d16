// Belt presets, pulley grooves, belt teeth and the belt drive's snapped distance.
#include "core/geometry/belt_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/common/math.h"
#include "core/geometry/flatten.h"
#include "outline_checks.h"

namespace cw {
namespace {

using K = SegmentKind;

// The least distance from the centre to the flattened loop's edges.
double smallestRadius(std::span<const Bezier> loop) {
  // The fine flattening tolerance keeps the error well below the 1e-4 and 2e-4 margins the callers
  // allow.
  const std::vector<Point> poly = flattenBeziers(loop, 1e-5);
  double r = 1e18;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], e = poly[(i + 1) % poly.size()] - a;
    // Projects the origin onto the edge and clamps it to the edge's ends. Checking just the
    // corners would miss a nearest point in the middle of a flat groove bottom. The floor of
    // 1e-300 avoids dividing by zero on an edge without length.
    const double t = std::clamp(-dot(a, e) / std::max(dot(e, e), 1e-300), 0.0, 1.0);
    r = std::min(r, norm(a + e * t));
  }
  return r;
}

TEST(BeltDrive, DefaultSetSnapsToSixtyTwoTeeth) {
  const BeltSpec& htd = beltForKey("HTD5M");
  // The target of 90 is not kept: the distance moves to 89.49 so that a whole number of teeth
  // closes the loop, 62 * 5 = 310 mm. The diameters 30 and 50 do not size these toothed pulleys;
  // A.R is 20 * 5 / (2 pi) = 15.9155.
  const BeltDrive drive = beltDrive(htd, 20, 32, 30, 50, 90);
  EXPECT_EQ(drive.count, 62);
  EXPECT_NEAR(drive.d, 89.4900, 5e-5);
  EXPECT_NEAR(drive.count * htd.p, 310, 1e-9);
  // The path is measured in teeth, not millimetres, so its total equals the count.
  EXPECT_NEAR(drive.path.total, 62, 1e-9);
  EXPECT_NEAR(drive.A.R, 15.9155, 5e-5);
  EXPECT_NEAR(drive.A.Ro, 15.344, 5e-5);
  EXPECT_NEAR(drive.A.rf, 13.214, 5e-5);
  EXPECT_EQ(drive.A.ra, drive.A.Ro);
  EXPECT_STREQ(drive.A.kind, "pulley");
  ASSERT_EQ(drive.A.stats.segmentsPerTooth, 7);
  EXPECT_EQ(std::vector<K>(drive.A.types.begin(), drive.A.types.begin() + 7),
            (std::vector<K>{K::Tip, K::Flank, K::Root, K::Root, K::Flank, K::Tip, K::Tip}));
  EXPECT_EQ(drive.B.stats.totalSegments, 7 * 32);
  // The groove bottom is the deepest point of the outline.
  EXPECT_NEAR(smallestRadius(drive.A.loop(0)), drive.A.rf, 1e-4);
}

TEST(Pulley, EveryPresetOverTheTeethRange) {
  for (const BeltSpec& belt : beltTable()) {
    // Flat belts have no grooves to check.
    if (belt.profile == BeltProfile::Flat) continue;
    for (int N : {8, 9, 14, 20, 61, 150, 300}) {
      SCOPED_TRACE(std::string(belt.key) + " N=" + std::to_string(N));
      const PulleyGeometry g = pulleyGeometry(N, belt);
      // The pitch circle's circumference is N pitches. The outer radius lies belt.a inside it, and
      // the groove bottom a further groove depth inside that.
      EXPECT_NEAR(g.R, N * belt.p / (2 * kPi), 1e-12);
      EXPECT_NEAR(g.Ro, g.R - belt.a, 1e-12);
      EXPECT_NEAR(g.rf, g.Ro - belt.groove.depth, 1e-12);
      // A round groove has two root pieces, a trapezoid one straight bottom, hence the difference
      // of one.
      EXPECT_EQ(g.stats.segmentsPerTooth, belt.profile == BeltProfile::Round ? 7 : 6);
      ASSERT_EQ(g.loops.size(), 1u);
      EXPECT_TRUE(checks::isSoundToothedLoop(g.loop(0), 1e-4));
      EXPECT_NEAR(smallestRadius(g.loop(0)), g.rf, 2e-4);
    }
  }
}

TEST(Pulley, SmallGt2AndTrapezoidGrooves) {
  const PulleyGeometry gt2 = pulleyGeometry(20, beltForKey("GT2_2"));
  EXPECT_NEAR(gt2.R, 6.3662, 5e-5);
  EXPECT_NEAR(gt2.Ro, 6.1122, 5e-5);
  for (const char* key : {"T5", "T10"}) {
    SCOPED_TRACE(key);
    const BeltSpec& belt = beltForKey(key);
    const PulleyGeometry g = pulleyGeometry(24, belt);
    EXPECT_EQ(g.stats.segmentsPerTooth, 6);
    // The flat bottom is one straight Bézier of the groove's width at the bottom radius.
    const Bezier& bottom = g.outline[2];
    EXPECT_EQ(g.types[2], K::Root);
    EXPECT_TRUE(isStraight(bottom));
    EXPECT_NEAR(distance(bottom.p0, bottom.p3), belt.groove.w, 1e-12);
    // Compares x, not the distance from the centre: the ends of a flat bottom lie slightly further
    // out than its middle.
    EXPECT_NEAR(bottom.p0.x, g.rf, 1e-12);
    // The flank leaves at half the included angle.
    const Point flank = g.outline[3].p3 - g.outline[3].p0;
    EXPECT_NEAR(std::atan2(flank.y, flank.x), degrees(20), 1e-12);
  }
}

TEST(BeltDrive, FlatBeltsClampTheDistance) {
  const BeltSpec& flat = beltForKey("FLAT");
  struct Case {
    double DA, DB, target, d;
  };
  // The distance is at least both radii plus 2: 15 + 25 + 2 = 42. Diameters under 2 are raised to
  // 2 first, so 0.5 with 10000 gives 1 + 5000 + 2 = 5003.
  for (const Case& k : {Case{30, 50, 90, 90}, Case{30, 50, 30, 42}, Case{30, 50, 0, 42},
                        Case{2, 2, 0, 4}, Case{0.5, 10000, 10, 5003}, Case{1e4, 1e4, 1e5, 1e5}}) {
    SCOPED_TRACE(k.target);
    const BeltDrive drive = beltDrive(flat, 20, 32, k.DA, k.DB, k.target);
    EXPECT_DOUBLE_EQ(drive.d, k.d);
    EXPECT_EQ(drive.count, 0);
    EXPECT_STREQ(drive.A.kind, "flat");
    EXPECT_EQ(drive.A.stats.segmentsPerTooth, 4);
    EXPECT_EQ(drive.A.R, std::max(2.0, k.DA) / 2);
    EXPECT_EQ(drive.A.rf, drive.A.R);
    // The path runs on the band's middle line and counts 2 mm steps.
    EXPECT_EQ(drive.path.RA, drive.A.R + flat.back / 2);
    // Two straight spans plus the two arcs. One pulley gains the wrap angle the other loses, so
    // the angles add up to a full turn.
    const double length = 2 * drive.path.span + drive.path.RA * (kPi + 2 * drive.path.beta) +
                          drive.path.RB * (kPi - 2 * drive.path.beta);
    // The margin grows with the length, which exceeds 200000 mm in the last case.
    EXPECT_NEAR(drive.path.total * 2, length, 1e-9 * length);
  }
}

TEST(BeltDrive, TargetsAndTeethAcrossTheirRanges) {
  for (const BeltSpec& belt : beltTable()) {
    if (belt.profile == BeltProfile::Flat) continue;
    for (int NA : {8, 40, 300}) {
      // Targets 0 and 1 lie below the least possible distance and must be raised to it, not
      // refused.
      for (double target : {0.0, 1.0, 250.0, 1e5}) {
        SCOPED_TRACE(std::string(belt.key) + " " + std::to_string(NA) + " @" +
                     std::to_string(target));
        const BeltDrive drive = beltDrive(belt, NA, 19, 0, 0, target);
        ASSERT_TRUE(std::isfinite(drive.d));
        EXPECT_GE(drive.d, drive.A.R + drive.B.R + belt.p / 2);
        EXPECT_NEAR(drive.path.total, drive.count, 1e-9);
      }
    }
  }
}

TEST(BeltTooth, RoundAndTrapezoidShapes) {
  struct Case {
    const char* key;
    std::size_t segments;
    double halfBase;  // half width at the pitch-line offset, fillets included
  };
  // Round teeth take nine pieces and trapezoids eight. A trapezoid's width is halved before its
  // fillet is added: 2.65 / 2 + 0.3 = 1.625.
  for (const Case& k : {Case{"HTD5M", 9, 1.45 + 0.4}, Case{"GT2_2", 9, 0.555 + 0.15},
                        Case{"T5", 8, 2.65 / 2 + 0.3}, Case{"T10", 8, 5.3 / 2 + 0.6}}) {
    SCOPED_TRACE(k.key);
    const BeltSpec& belt = beltForKey(k.key);
    const std::vector<Bezier> tooth = beltTooth(belt);
    ASSERT_EQ(tooth.size(), k.segments);
    EXPECT_TRUE(checks::isClosedChain(tooth));
    const std::vector<Point> poly = flattenBeziers(tooth, 1e-5);
    EXPECT_TRUE(checks::isSimplePolygon(poly));
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    for (const Point& q : poly) {
      xMin = std::min(xMin, q.x);
      xMax = std::max(xMax, q.x);
      yMin = std::min(yMin, q.y);
      yMax = std::max(yMax, q.y);
    }
    EXPECT_NEAR(xMin, -k.halfBase, 1e-12);
    EXPECT_NEAR(xMax, k.halfBase, 1e-12);
    // The outline starts 0.35 below belt.a, yet the tooth height counts from belt.a itself.
    EXPECT_NEAR(yMin, belt.a - 0.35, 1e-12);
    // The margin follows the tip radius because cubic arcs bulge slightly past their circle; the
    // floor of 0.1 keeps it usable for small radii.
    EXPECT_NEAR(yMax, belt.a + belt.tooth.h, 3e-4 * std::max(belt.tooth.r, 0.1));
  }
  EXPECT_TRUE(beltTooth(beltForKey("FLAT")).empty());
}

TEST(BeltTable, KeysAndUnknownKeys) {
  EXPECT_EQ(beltTable().size(), 8u);
  EXPECT_EQ(beltForKey("GT2_3").name, "GT2 3 mm");
  EXPECT_EQ(beltForKey("FLAT").name, "Flat belt");
  EXPECT_EQ(beltForKey("T10").name, "T10");
  EXPECT_EQ(beltForKey("HTD 5M").key, "HTD5M");
  // An empty key yields the HTD5M preset, so a lookup still returns a complete spec.
  EXPECT_EQ(beltForKey("").key, "HTD5M");
}

}  // namespace
}  // namespace cw
