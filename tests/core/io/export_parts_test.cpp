// Export parts: names, loops in both frames, decorations, scopes, and rack pieces under
// their windows as the train moves.
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/math.h"
#include "core/io/export_parts.h"
#include "core/io/export_text.h"
#include "core/io/part_solid.h"
#include "core/model/train_edit.h"
#include "core/sim/drive_form.h"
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

TEST(ExportParts, APlanetarySetExportsRingSunAndEachPlanet) {
  Document doc = createDocument();
  const int id = *addChildObject(doc, 1, ObjectType::Planetary);
  setConnection(doc, id, Connection::Axle);
  SolvedTrain train(doc);
  train.thetas = {0};
  const auto parts = exportParts(train.source(), ExportWhich::only({id}), {false, true});
  ASSERT_EQ(parts.size(), 5u);
  const std::string base = "Planetary Gear Set " + std::to_string(id);
  // Name suffix, member, reference radius (the only guide), centre-mark half-length:
  // ring 3, sun and planets max(1.6, 0.12·r).
  struct Want {
    std::string suffix, member;
    double r, mark;
  };
  const Want want[] = {{" ring", "ring", 30, 3},
                       {" sun", "sun", 12, 1.6},
                       {" planet 1", "planet:0", 9, 1.6},
                       {" planet 2", "planet:1", 9, 1.6},
                       {" planet 3", "planet:2", 9, 1.6}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ExportPart& p = parts[i];
    EXPECT_EQ(p.name, base + want[i].suffix);
    EXPECT_EQ(p.member, want[i].member);
    EXPECT_DOUBLE_EQ(p.thickness, 6);
    ASSERT_EQ(p.guides.size(), 1u) << p.name;
    EXPECT_NEAR(p.guides[0].r, want[i].r, 1e-12) << p.name;
    EXPECT_NEAR(p.guides[0].x, p.pose.x, 1e-12);
    ASSERT_EQ(p.marks.size(), 2u);
    EXPECT_NEAR(p.marks[0].b.x - p.pose.x, want[i].mark, 1e-12) << p.name;
    EXPECT_FALSE(p.labels.empty()) << p.name;
    ASSERT_TRUE(p.world);
  }
  // Planets on the carrier radius 22.2921, at 0°, 120° and 240° on the carrier, which stands
  // where the walk put it.
  const auto planetAngle = [](const ExportPart& p) { return std::atan2(p.pose.y, p.pose.x); };
  const double carrier = formValue(*train.kin.find(id)->carrier, {0});
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(std::hypot(parts[2 + i].pose.x, parts[2 + i].pose.y), 22.2921, 5e-5);
    EXPECT_NEAR(wrapAngle(planetAngle(parts[2 + i]) - carrier - 2 * kPi * i / 3), 0, 1e-9);
  }
  // Sun and planets end with their Ø 4 and Ø 3 holes; the ring has no screws by default.
  const std::pair<std::size_t, double> holes[] = {{1, 2}, {2, 1.5}, {4, 1.5}};
  for (const auto& [index, radius] : holes) {
    ASSERT_GE(parts[index].localLoops.size(), 2u);
    for (const Bezier& b : parts[index].localLoops.back()) EXPECT_NEAR(norm(b.p0), radius, 1e-9);
  }
  // Each member is a solid: its toothed loop twisted, the rest straight; planets and ring
  // run with the hand opposite to the sun's.
  for (const ExportPart& p : parts) {
    ASSERT_TRUE(p.solid) << p.name;
    EXPECT_EQ(p.solid->teeth.size(), 1u) << p.name;
    EXPECT_EQ(p.solid->teeth.size() + p.solid->plain.size(), p.localLoops.size()) << p.name;
  }
  EXPECT_NE(parts[1].solid->helix.hand, parts[2].solid->helix.hand);
  EXPECT_EQ(parts[0].solid->helix.hand, parts[2].solid->helix.hand);
  EXPECT_NEAR(parts[0].solid->radius, 30, 1e-12);
  // The ring's loops reach its rim radius 40.991.
  double rim = 0;
  for (const auto& loop : parts[0].localLoops)
    for (const Bezier& b : loop) rim = std::max(rim, norm(b.p0));
  EXPECT_NEAR(rim, 40.991, 5e-4);

  // At the current pose the carrier has turned 12/42 of the sun and the planets with it.
  const double theta = 0.9;
  train.thetas = {theta};
  const auto turned = exportParts(train.source(), ExportWhich::only({id}));
  ASSERT_EQ(turned.size(), 5u);
  EXPECT_NEAR(turned[1].pose.rot - parts[1].pose.rot, theta, 1e-9);  // the sun, on the driver
  EXPECT_NEAR(turned[0].pose.rot, parts[0].pose.rot, 1e-12);         // the fixed ring
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(wrapAngle(planetAngle(turned[2 + i]) - planetAngle(parts[2 + i])), theta * 12 / 42,
                1e-9);

  // The SVG holds one path per member under its safe name.
  ExportOptions options;
  const std::string svg = svgText(turned, options);
  for (const Want& w : want)
    EXPECT_EQ(testing::countOf(svg, "id=\"" + safeName(base + w.suffix) + "\""), 1) << w.suffix;
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// A chain set on the driver's axle, turned 0.5 rad towards its wheel B, with a hub on wheel A;
// a belt set on the chain's secondary axle.
Document chainAndBelt() {
  Document doc = createDocument();
  const int chain = *addChildObject(doc, 1, ObjectType::Chain);
  setConnection(doc, chain, Connection::Axle);
  doc.objects.at(chain).angle = 0.5;
  Hub& hub = doc.objects.at(chain).chain().wheels[0].hub;
  hub.side = HubSide::One;
  hub.d = 20;
  hub.w = 8;
  const int belt = *addChildObject(doc, chain, ObjectType::Belt);
  setConnection(doc, belt, Connection::Axle);
  return doc;
}

TEST(ExportParts, ChainAndBeltSetsExportBothWheels) {
  testing::SolvedTrain train(chainAndBelt());
  train.thetas = {0};
  const auto parts = exportParts(train.source(), ExportWhich::all(), {false, true});
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[1].name, "Chain Wheel Set 2 sprocket A");
  EXPECT_EQ(parts[2].name, "Chain Wheel Set 2 sprocket B");
  EXPECT_EQ(parts[3].name, "Belt Wheel Set 3 pulley A");
  EXPECT_EQ(parts[4].name, "Belt Wheel Set 3 pulley B");
  EXPECT_EQ(parts[2].member, "B");
  // The sprocket's toothed body is the ISO 606 tooth width; pulleys take the set's width.
  EXPECT_NEAR(parts[1].thickness, 2.883, 1e-9);
  EXPECT_EQ(parts[3].thickness, 8);

  // Wheel B stands 72.7722 mm (38 links) from wheel A, in the set's direction; the belt
  // starts on that axle.
  const double d = 72.7722;
  EXPECT_NEAR(parts[2].pose.x, d * std::cos(0.5), 1e-4);
  EXPECT_NEAR(parts[2].pose.y, d * std::sin(0.5), 1e-4);
  EXPECT_NEAR(parts[3].pose.x, parts[2].pose.x, 1e-9);
  EXPECT_NEAR(parts[3].pose.y, parts[2].pose.y, 1e-9);
  EXPECT_NEAR(std::hypot(parts[4].pose.x - parts[3].pose.x, parts[4].pose.y - parts[3].pose.y),
              89.49, 1e-4);

  // Every wheel's outline lies between its root and tip circles about its own centre; the
  // bore follows.
  const ObjectGeometry& chain = *train.geo.find(2);
  for (int w = 0; w < 2; ++w) {
    const ExportPart& p = parts[1 + w];
    ASSERT_EQ(p.localLoops.size(), 2u);
    ASSERT_TRUE(p.world);
    const SprocketGeometry& s = *chain.chain->wheels[w];
    for (const Bezier& b : (*p.world)[0]) {
      const double r = std::hypot(b.p0.x - p.pose.x, b.p0.y - p.pose.y);
      EXPECT_GE(r, s.rf - 1e-9);
      EXPECT_LE(r, s.ra + 1e-9);
    }
    // Centre marks of half-length 3.
    ASSERT_EQ(p.marks.size(), 2u);
    EXPECT_NEAR(p.marks[0].b.x - p.marks[0].a.x, 6, 1e-12);
  }
  // Guides: the pitch circle, and the hub's where there is one (Ø 20 on wheel A).
  ASSERT_EQ(parts[1].guides.size(), 2u);
  EXPECT_NEAR(parts[1].guides[0].r, 36.5682 / 2, 5e-5);
  EXPECT_NEAR(parts[1].guides[1].r, 10, 1e-12);
  ASSERT_EQ(parts[2].guides.size(), 1u);
  EXPECT_NEAR(parts[2].guides[0].r, 24.5345 / 2, 5e-5);
  ASSERT_EQ(parts[3].guides.size(), 1u);
  EXPECT_NEAR(parts[3].guides[0].r, 15.9155, 5e-5);
  EXPECT_NEAR(parts[1].decor->hub, 10, 1e-12);
  // The chain's label sits on its larger wheel; belt wheels have none.
  EXPECT_FALSE(parts[1].labels.empty());
  EXPECT_TRUE(parts[2].labels.empty());
  EXPECT_TRUE(parts[3].labels.empty());

  // In 3D each sprocket is built with its chamfer, from the flank radius out, and its hub;
  // pulleys are straight extrusions of their teeth with the bore kept straight.
  ASSERT_TRUE(parts[1].sprocket && parts[2].sprocket);
  const SprocketSource& sprocket = *parts[1].sprocket;
  EXPECT_NEAR(sprocket.body, 2.883, 1e-9);
  EXPECT_NEAR(sprocket.chamfer, 10 * M_PI / 180, 1e-12);
  EXPECT_DOUBLE_EQ(sprocket.rStart, chain.chain->wheels[0]->rFlank);
  EXPECT_EQ(sprocket.outline.size(), 18u * 5);
  EXPECT_EQ(sprocket.holes.size(), 1u);
  ASSERT_TRUE(sprocket.hub);
  EXPECT_EQ(sprocket.hub->r, 10);
  EXPECT_EQ(sprocket.hub->width, 8);
  EXPECT_EQ(sprocket.hub->side, HubSide::One);
  EXPECT_FALSE(parts[2].sprocket->hub);
  // The body is centred; the one-sided hub makes the wheel 8 mm wide from the body's lower face.
  const SolidMesh mesh = partSolid(parts[1], 0.05);
  EXPECT_NEAR(mesh.z0, -1.4415, 1e-9);
  EXPECT_NEAR(mesh.z1, 6.5585, 1e-9);
  ASSERT_TRUE(parts[3].solid);
  EXPECT_EQ(parts[3].solid->helix.form, HelixForm::Spur);
  EXPECT_EQ(parts[3].solid->teeth.size(), 1u);
  EXPECT_EQ(parts[3].solid->plain.size(), 1u);

  // Turning the driver 0.3 rad turns wheel A with it, wheel B 18/12 as far, and the belt's
  // wheel B by a further 20/32.
  train.thetas = {0.3};
  const auto turned = exportParts(train.source(), ExportWhich::all());
  const double turns[5] = {0.3, 0.3, 0.45, 0.45, 0.45 * 20 / 32};
  for (int i = 1; i < 5; ++i)
    EXPECT_NEAR(turned[i].pose.rot - parts[i].pose.rot, turns[i], 1e-9) << parts[i].name;
}

}  // namespace
}  // namespace cw
