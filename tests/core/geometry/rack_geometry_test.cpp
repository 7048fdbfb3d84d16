// Rack dimensions and outlines, including pressure angles whose flanks cross above the root.
#include "core/geometry/rack_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry_fixtures.h"
#include "outline_checks.h"

namespace cw {
namespace {

using geometry_test::kDeg;

// A closed chain of straight segments that never meets itself, has no zero-length or
// backwards-folded segment, and runs clockwise.
void expectSimpleClockwiseLoop(const RackOutline& o) {
  ASSERT_EQ(o.segs.size(), o.types.size());
  const std::size_t n = o.segs.size();
  ASSERT_GE(n, 4u);
  EXPECT_TRUE(checks::isClosedChain(o.segs, 0));
  std::vector<Point> polygon;
  for (std::size_t i = 0; i < n; ++i) {
    const Bezier& s = o.segs[i];
    polygon.push_back(s.p0);
    EXPECT_TRUE(isStraight(s)) << "segment " << i;
    EXPECT_GT(distance(s.p0, s.p3), 1e-9) << "segment " << i;
  }
  EXPECT_TRUE(checks::isSimplePolygon(polygon));
  EXPECT_LT(checks::signedArea(polygon), 0);
}

TEST(RackGeometry, StandardRackDimensions) {
  const RackGeometry g = rackGeometry(2, 20 * kDeg, 3);
  EXPECT_NEAR(g.p, 6.2832, 1e-4);
  EXPECT_NEAR(g.ha, 2, 1e-12);
  EXPECT_NEAR(g.hf, 2.5, 1e-12);
  EXPECT_NEAR(g.body, 6, 1e-12);
  EXPECT_NEAR(g.wt, 0.8429, 1e-4);
  EXPECT_NEAR(g.wr, 2.4807, 1e-4);
}

TEST(RackGeometry, TwoTeethOutlineRunsClockwiseWithKindsInOrder) {
  const RackGeometry g = rackGeometry(2, 20 * kDeg, 3);
  const RackOutline o = g.outline(0, 1);
  const std::vector<SegmentKind> kinds = {SegmentKind::Rim,  SegmentKind::Root, SegmentKind::Line,
                                          SegmentKind::Tip,  SegmentKind::Line, SegmentKind::Root,
                                          SegmentKind::Line, SegmentKind::Tip,  SegmentKind::Line,
                                          SegmentKind::Root, SegmentKind::Rim,  SegmentKind::Rim};
  EXPECT_EQ(o.types, kinds);
  expectSimpleClockwiseLoop(o);
  // Starts at the bottom-left corner; the piece is exactly two pitches long.
  EXPECT_NEAR(o.segs[0].p0.x, 0, 1e-12);
  EXPECT_NEAR(o.segs[0].p0.y, -8.5, 1e-12);
  EXPECT_NEAR(o.segs[10].p0.x, 2 * g.p, 1e-12);
  // Tooth 1's tip is centred on 1.5 pitches at the addendum.
  EXPECT_NEAR((o.segs[7].p0.x + o.segs[7].p3.x) / 2, 1.5 * g.p, 1e-12);
  EXPECT_NEAR(o.segs[7].p0.y, 2, 1e-12);
  EXPECT_NEAR(o.segs[7].p3.x - o.segs[7].p0.x, 2 * g.wt, 1e-12);
  // A negative first tooth shifts the piece by whole pitches.
  const RackOutline shifted = g.outline(-3, -2);
  EXPECT_NEAR(shifted.segs[2].p0.x, o.segs[2].p0.x - 3 * g.p, 1e-9);
}

TEST(RackGeometry, FlanksCrossingAboveTheRootEndEachSpaceInAPoint) {
  // Just below atan(π/5) the root segment is still there; above it the flanks of
  // neighbouring teeth meet on the space's centre line, above the root line.
  const double limit = std::atan(kPi / 5);
  const RackGeometry below = rackGeometry(2, limit - 0.01, 3);
  EXPECT_EQ(below.outline(0, 1).segs.size(), 12u);

  const RackGeometry g = rackGeometry(2, 35 * kDeg, 3);
  ASSERT_GT(2 * g.wr, g.p);
  const RackOutline o = g.outline(0, 2);
  const std::vector<SegmentKind> kinds = {SegmentKind::Rim,  SegmentKind::Line, SegmentKind::Tip,
                                          SegmentKind::Line, SegmentKind::Line, SegmentKind::Tip,
                                          SegmentKind::Line, SegmentKind::Line, SegmentKind::Tip,
                                          SegmentKind::Line, SegmentKind::Rim,  SegmentKind::Rim};
  EXPECT_EQ(o.types, kinds);
  expectSimpleClockwiseLoop(o);
  // The space between teeth 0 and 1 bottoms out at x = p, y = −p/(4·tan α), where the
  // extended flanks of both teeth pass.
  const Point bottom = o.segs[3].p3;
  const double yCross = -g.p / (4 * std::tan(g.alpha));
  EXPECT_NEAR(bottom.x, g.p, 1e-12);
  EXPECT_NEAR(bottom.y, yCross, 1e-12);
  EXPECT_GT(bottom.y, -g.hf);
  EXPECT_NEAR(bottom.x - o.segs[2].p3.x, (g.ha - yCross) * std::tan(g.alpha), 1e-12);
  // The end edges rise to the same height, so the piece keeps full flanks at its ends.
  EXPECT_NEAR(o.segs[0].p3.y, yCross, 1e-12);
  EXPECT_NEAR(o.segs[10].p0.y, yCross, 1e-12);
}

TEST(RackGeometry, EveryPressureAngleGivesASimpleLoop) {
  for (double deg = 10; deg <= 35.0001; deg += 0.5) {
    for (double m : {0.05, 1.0, 100.0}) {
      for (double body : {0.01, 3.0, 40.0}) {
        SCOPED_TRACE(::testing::Message() << deg << "° m " << m << " body " << body);
        const RackOutline o = rackGeometry(m, deg * kDeg, body).outline(-1, 3);
        expectSimpleClockwiseLoop(o);
      }
    }
  }
}

RackWindowInput lengthInput(double teeth) {
  RackWindowInput in;
  in.display = RackDisplay::Length;
  in.teeth = teeth;
  in.pitch = 2 * kPi;
  return in;
}

TEST(RackWindow, LengthModeCentresTheTeethOnTheContacts) {
  const RackWindow w = rackWindow(lengthInput(16));
  EXPECT_EQ(w.mode, RackDisplay::Length);
  EXPECT_EQ(w.teeth, 16);
  EXPECT_EQ(w.k0, -8);
  EXPECT_NEAR(w.x0, -16 * kPi, 1e-9);
  EXPECT_NEAR(w.x1, 16 * kPi, 1e-9);
  const RackToothRange range = rackToothRange(w, 2 * kPi, 123.0);
  EXPECT_EQ(range.first, -8);
  EXPECT_EQ(range.last, 7);

  RackWindowInput in = lengthInput(5.5);  // teeth round halves up
  in.contacts = {40, -3};
  const RackWindow v = rackWindow(in);
  EXPECT_EQ(v.teeth, 6);
  EXPECT_EQ(v.lo, -3);
  EXPECT_EQ(v.hi, 40);
  EXPECT_EQ(v.k0, 0);  // round(37/(4π) − 3) = round(−0.056)
}

TEST(RackWindow, LengthModeTravelWrapsByWholeTeeth) {
  const RackWindow w = rackWindow(lengthInput(16));
  const double p = 2 * kPi;
  EXPECT_NEAR(wrapRackTravel(w, p, 100), 12.0354, 1e-4);
  // A travel inside the covering range stays; the wrap period is 14 pitches.
  EXPECT_NEAR(wrapRackTravel(w, p, 5), 5, 1e-12);
  EXPECT_NEAR(wrapRackTravel(w, p, 5 + 14 * p), 5, 1e-9);
  EXPECT_NEAR(wrapRackTravel(w, p, 5 - 28 * p), 5, 1e-9);
  // A rack too short to cover its contacts with a pitch to spare wraps by its length.
  RackWindowInput in = lengthInput(2);
  const RackWindow shortRack = rackWindow(in);
  const double wrapped = wrapRackTravel(shortRack, p, 10 * p + 1);
  EXPECT_NEAR(std::remainder(wrapped - (10 * p + 1), 2 * p), 0, 1e-9);
  EXPECT_LE(std::fabs(wrapped), p + 1e-9);
}

TEST(RackWindow, FadeAndCutUseMarginsAndFollowTheTravel) {
  RackWindowInput in;
  in.pitch = kPi * 2;
  in.contacts = {-10, 25};
  in.tipRadii = {17, 9};
  in.display = RackDisplay::Cut;
  RackWindow w = rackWindow(in);
  EXPECT_EQ(w.mode, RackDisplay::Cut);
  EXPECT_NEAR(w.autoMargin, 17 + 2 * kPi, 1e-12);
  EXPECT_NEAR(w.margin, w.autoMargin, 1e-12);
  EXPECT_NEAR(w.x0, -10 - w.margin, 1e-12);
  EXPECT_NEAR(w.x1, 25 + w.margin, 1e-12);
  EXPECT_EQ(w.teeth, static_cast<int>(std::floor((w.x1 - w.x0) / in.pitch)));
  EXPECT_EQ(wrapRackTravel(w, in.pitch, 1000), 1000);
  // The piece steps back one tooth per pitch of travel.
  const RackToothRange at0 = rackToothRange(w, in.pitch, 0);
  const RackToothRange at1 = rackToothRange(w, in.pitch, 3 * in.pitch);
  EXPECT_EQ(at0.last - at0.first + 1, w.teeth);
  EXPECT_EQ(at1.first, at0.first - 3);

  in.display = RackDisplay::Fade;
  in.endMargin = -4;  // clamped at 0
  w = rackWindow(in);
  EXPECT_EQ(w.mode, RackDisplay::Fade);
  EXPECT_EQ(w.margin, 0);
  EXPECT_EQ(w.teeth, 5);  // floor(35 / 2π)

  in.tipRadii.clear();
  in.contacts.clear();
  in.endMargin.reset();
  w = rackWindow(in);
  EXPECT_NEAR(w.autoMargin, in.pitch, 1e-12);
  EXPECT_EQ(w.teeth, 2);
}

}  // namespace
}  // namespace cw
