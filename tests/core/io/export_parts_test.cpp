// Export parts: names, loops in both frames, decorations, scopes, and rack pieces under
// their windows as the train moves.
#include <gtest/gtest.h>

#include <cmath>

#include "core/io/export_parts.h"
#include "core/model/train_edit.h"
#include "io_fixtures.h"

namespace cw {
namespace {

using testing::defaultPair;
using testing::SolvedTrain;

TEST(ExportParts, WheelsCarryLoopsPoseMarksLabelsAndGuides) {
  Document doc = defaultPair();
  doc.objects.at(2).name = "Follower";
  SolvedTrain train(doc);
  train.thetas = {0.3};
  const auto parts = exportParts(train.source(), ExportWhich::all(), {false, true});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name, "Spur Gear 1");
  EXPECT_EQ(parts[1].name, "Follower");
  EXPECT_EQ(parts[0].member, "body");
  EXPECT_DOUBLE_EQ(parts[0].thickness, 6);
  for (const ExportPart& p : parts) {
    ASSERT_EQ(p.localLoops.size(), 2u);  // teeth and bore
    ASSERT_TRUE(p.world);
    ASSERT_TRUE(p.decor);
    // World = local turned by the pose's angle about its centre.
    const Point local = p.localLoops[0][7].p2;
    const Point world = (*p.world)[0][7].p2;
    const double c = std::cos(p.pose.rot), s = std::sin(p.pose.rot);
    EXPECT_NEAR(world.x, p.pose.x + c * local.x - s * local.y, 1e-9);
    EXPECT_NEAR(world.y, p.pose.y + s * local.x + c * local.y, 1e-9);
    // The centre mark does not turn: a cross of half-length clamp(0.12·15, 1.6, 4) = 1.8.
    ASSERT_EQ(p.marks.size(), 2u);
    EXPECT_NEAR(p.marks[0].a.x, p.pose.x - 1.8, 1e-12);
    EXPECT_NEAR(p.marks[0].b.x, p.pose.x + 1.8, 1e-12);
    EXPECT_NEAR(p.marks[1].a.y, p.pose.y - 1.8, 1e-12);
    EXPECT_EQ(p.guides.size(), 4u);
    EXPECT_FALSE(p.labels.empty());
  }
  EXPECT_NEAR(parts[0].pose.rot, 0.3, 1e-12);
  EXPECT_NEAR(parts[1].pose.x, 30, 1e-9);
  // The label turns with the wheel about its centre.
  train.thetas = {0};
  const auto rest = exportParts(train.source(), ExportWhich::all());
  ASSERT_EQ(rest[0].labels.size(), parts[0].labels.size());
  const Point atRest = rest[0].labels[5][1], turned = parts[0].labels[5][1];
  EXPECT_NEAR(turned.x, std::cos(0.3) * atRest.x - std::sin(0.3) * atRest.y, 1e-9);
  EXPECT_NEAR(turned.y, std::sin(0.3) * atRest.x + std::cos(0.3) * atRest.y, 1e-9);

  const auto light = exportParts(train.source(), ExportWhich::all(), {true, false});
  EXPECT_FALSE(light[0].world);
  EXPECT_TRUE(light[0].marks.empty() && light[0].labels.empty() && light[0].guides.empty());
  EXPECT_TRUE(light[0].member.empty());
}

TEST(ExportParts, ScopesFollowTheSelectionOrTheListedIds) {
  SolvedTrain train(defaultPair());
  train.doc.selectedId.reset();
  EXPECT_TRUE(exportParts(train.source(), ExportWhich::selected()).empty());
  train.doc.selectedId = 2;
  const auto selected = exportParts(train.source(), ExportWhich::selected());
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].id, 2);
  const auto listed = exportParts(train.source(), ExportWhich::only({2, 99, 1}));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, 2);
  EXPECT_EQ(listed[1].id, 1);
}

// The rack's loop in its own frame: the x range of its teeth.
std::pair<double, double> xRange(const std::vector<Bezier>& loop) {
  double lo = 1e9, hi = -1e9;
  for (const Bezier& b : loop)
    for (const Point& p : {b.p0, b.p3}) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  return {lo, hi};
}

TEST(ExportParts, ARackExportsTheWholeTeethUnderItsWindowAtTheCurrentTravel) {
  Document doc = createDocument();
  const int rackId = *addChildObject(doc, 1, ObjectType::Rack);
  ASSERT_EQ(doc.objects.at(rackId).rack().display, RackDisplay::Fade);
  SolvedTrain train(doc);
  const ObjectState& st = train.kin.states.at(rackId);
  ASSERT_TRUE(st.rack && st.travel);
  const RackWindow& w = st.rack->window;
  const double p = 2 * kPi;

  for (const double theta : {0.0, 0.4, 1.1, -2.5}) {
    train.thetas = {theta};
    const auto parts = exportParts(train.source(), ExportWhich::only({rackId}));
    ASSERT_EQ(parts.size(), 1u);
    const ExportPart& part = parts[0];
    EXPECT_EQ(part.name, "Rack Gear 2");
    ASSERT_EQ(part.localLoops.size(), 1u);
    const double travel = formValue(*st.travel, train.thetas);
    EXPECT_DOUBLE_EQ(part.pose.shift, travel);
    const auto [lo, hi] = xRange(part.localLoops[0]);
    // Whole teeth, as many as the window holds, in step with the rack as it travels.
    EXPECT_NEAR(hi - lo, w.teeth * p, 1e-9);
    EXPECT_NEAR(std::remainder(lo, p), 0, 1e-9);
    // The piece's middle stays within half a pitch of the window's middle.
    EXPECT_LE(std::fabs((lo + hi) / 2 + travel - (w.x0 + w.x1) / 2), p / 2 + 1e-9) << theta;
    // World points: O + (x + s)·ex + y·ey.
    const Bezier& b = part.localLoops[0][3];
    const Bezier& bw = (*part.world)[0][3];
    const RackFrame& f = *st.rack;
    EXPECT_NEAR(bw.p0.x, f.O.x + (b.p0.x + travel) * f.ex.x + b.p0.y * f.ey.x, 1e-9);
    EXPECT_NEAR(bw.p0.y, f.O.y + (b.p0.x + travel) * f.ex.y + b.p0.y * f.ey.y, 1e-9);
    EXPECT_TRUE(part.marks.empty() && part.guides.empty() && part.labels.empty());
  }
}

}  // namespace
}  // namespace cw
