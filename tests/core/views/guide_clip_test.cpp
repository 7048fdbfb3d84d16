// Guides cut to the screen: what is kept, where dashes start, and hostile maps.
#include "core/views/guide_clip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cw {
namespace {

constexpr GuideViewport kView{1000, 800};

// World millimetres to screen pixels, y down: `pxPerMm` about the world point `centre` shown
// at the viewport's middle.
Transform view(double pxPerMm, Point centre) {
  Transform t;
  t.a = pxPerMm;
  t.d = -pxPerMm;
  t.tx = kView.width / 2 - pxPerMm * centre.x;
  t.ty = kView.height / 2 + pxPerMm * centre.y;
  return t;
}

int count(const ScenePath& path, ScenePath::Op op) {
  int n = 0;
  for (const auto& c : path.commands()) n += c.op == op;
  return n;
}

double angleOf(Point p) {
  const double a = std::atan2(p.y, p.x);
  return a < 0 ? a + 2 * kPi : a;
}

TEST(GuideClipTest, ACircleOnScreenIsFourQuarterArcsAndOneOffScreenIsNothing) {
  ScenePath out;
  clipGuideCircle(10, view(10, {0, 0}), kView, out);
  EXPECT_EQ(count(out, ScenePath::Op::Move), 1);
  EXPECT_EQ(count(out, ScenePath::Op::Arc), 4);
  EXPECT_NEAR(out.commands().back().p.x, 10, 1e-9);
  EXPECT_NEAR(out.commands().back().p.y, 0, 1e-9);

  clipGuideCircle(10, view(10, {500, 0}), kView, out);
  EXPECT_TRUE(out.empty());
  // Round the whole view, not crossing it: nothing either.
  clipGuideCircle(1000, view(10, {0, 0}), kView, out);
  EXPECT_TRUE(out.empty());
}

TEST(GuideClipTest, AHugeCircleCloseUpKeepsOnlyTheArcsOverTheViewWithStillDashes) {
  // A 20 m guide circle at 820 px/mm, its rim through the middle of the view.
  const double r = 20000, k = 820;
  ScenePath out;
  std::optional<double> firstStart;
  for (int pan = 0; pan <= 5; ++pan) {
    clipGuideCircle(r, view(k, {r + pan / k, 0.5}), kView, out);
    ASSERT_EQ(count(out, ScenePath::Op::Move), 1) << pan;
    EXPECT_LE(count(out, ScenePath::Op::Arc), 2) << pan;
    const double start = angleOf(out.commands().front().p);
    // Starts on the 180 px grid of the circle, so a small pan leaves the dashes in place.
    const double steps = start * r * k / kGuideDashGridPx;
    EXPECT_NEAR(steps, std::round(steps), 1e-4) << pan;
    if (!firstStart) firstStart = start;
    EXPECT_NEAR(start, *firstStart, 1e-12) << pan;
    // The arc ends past the view, and reaches no further than a grid step before it.
    const Point end = out.commands().back().p;
    const Point screenEnd = view(k, {r + pan / k, 0.5}).apply(end);
    EXPECT_FALSE(
        screenEnd.x > -kGuideMarginPx + 1 && screenEnd.x < kView.width + kGuideMarginPx - 1 &&
        screenEnd.y > -kGuideMarginPx + 1 && screenEnd.y < kView.height + kGuideMarginPx - 1);
  }
}

TEST(GuideClipTest, AClosedPolylineCrossingItsStartOnScreenIsOneRun) {
  // A square 100 mm on a side whose first point, its lower left corner, is on screen; the view
  // shows the corner's neighbourhood.
  const GuidePolyline square = guidePolyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  EXPECT_DOUBLE_EQ(square.total(), 400);
  ScenePath out;
  clipGuidePolyline(square, view(10, {0, 0}), kView, out);
  EXPECT_EQ(count(out, ScenePath::Op::Move), 1);
  // It runs in from the left edge along the top side's end, through the corner, out along x.
  const Point first = out.commands().front().p;
  const Point last = out.commands().back().p;
  EXPECT_NEAR(first.x, 0, 1e-9);
  EXPECT_GT(first.y, 0);
  EXPECT_NEAR(last.y, 0, 1e-9);
  EXPECT_GT(last.x, 0);
  bool corner = false;
  for (const auto& c : out.commands())
    corner |= c.op == ScenePath::Op::Line && c.p.x == 0 && c.p.y == 0;
  EXPECT_TRUE(corner);

  // An open line half on screen starts at its first point, not before it.
  const GuidePolyline rackLine = guidePolyline({{0, 0}, {1000, 0}}, false);
  clipGuidePolyline(rackLine, view(10, {0, 0}), kView, out);
  ASSERT_EQ(count(out, ScenePath::Op::Move), 1);
  EXPECT_DOUBLE_EQ(out.commands().front().p.x, 0);
  EXPECT_NEAR(out.commands().back().p.x, (500 + kGuideMarginPx) / 10, 1e-9);
}

TEST(GuideClipTest, HostileMapsGiveNothingOrAFewFiniteArcs) {
  ScenePath out;
  const double nan = std::nan("");
  const GuidePolyline line = guidePolyline({{0, 0}, {10, 5}, {3, 8}}, true);
  struct Case {
    const char* what;
    Transform t;
  };
  Transform flat = view(10, {0, 0});
  flat.d = 0;
  Transform bad = view(10, {0, 0});
  bad.tx = nan;
  const Case cases[] = {{"scale 0", flat},
                        {"NaN", bad},
                        {"1e-6 px/mm", view(1e-6, {0, 0})},
                        {"1e6 px/mm", view(1e6, {5, 0})},
                        {"huge coordinates", view(1, {1e300, -1e300})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clipGuideCircle(5, c.t, kView, out);
    EXPECT_LE(out.commands().size(), 20u);
    for (const auto& cmd : out.commands())
      EXPECT_TRUE(std::isfinite(cmd.p.x) && std::isfinite(cmd.p.y));
    clipGuidePolyline(line, c.t, kView, out);
    EXPECT_LE(out.commands().size(), 20u);
    for (const auto& cmd : out.commands())
      EXPECT_TRUE(std::isfinite(cmd.p.x) && std::isfinite(cmd.p.y));
  }
  clipGuideCircle(5, view(10, {0, 0}), {1, 1}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace cw
