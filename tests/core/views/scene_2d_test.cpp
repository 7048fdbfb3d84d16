// The 2D scene tree: element ids and roles, path data against the gear geometry, what a
// frame writes, keyed rebuilds, selection and dimming states, the display filter and racks.
#include "core/views/scene_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/editor/format.h"
#include "core/geometry/gear_geometry.h"
#include "core/model/train_edit.h"
#include "core/sim/contacts.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_parts.h"
#include "core/views/stroke_font.h"
#include "core/views/theme_styles.h"
#include "core/views/wheel_decor.h"
#include "solved_scene.h"

namespace cw {
namespace {

struct Fixture : SolvedScene {
  using SolvedScene::SolvedScene;
  int add(int parent, ObjectType type, Connection c = Connection::Mesh, double angle = 0) {
    const int id = *addChildObject(doc, parent, type);
    setConnection(doc, id, c);
    doc.objects.at(id).angle = angle;
    return id;
  }
};

TEST(ScenePaths, CentreMarkIsACrossAndACircle) {
  const std::shared_ptr<const ScenePath> mark = centerMarkPath(2);
  const auto& c = mark->commands();
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c[0].op, ScenePath::Op::Move);
  EXPECT_EQ(c[0].p, (Point{-2, 0}));
  EXPECT_EQ(c[1].op, ScenePath::Op::Line);
  EXPECT_EQ(c[1].p, (Point{2, 0}));
  // The two half arcs make a circle of radius 0.35·n.
  const auto rings = mark->flattened(1e-4);
  ASSERT_EQ(rings.size(), 3u);
  for (const Point& p : rings[2]) EXPECT_NEAR(norm(p), 0.7, 1e-3);
}

TEST(ScenePaths, TransformsMapIntoTheirParent) {
  const Transform t =
      NodeTransform::translate(10, 5).matrix.after(NodeTransform::rotate(kPi / 2).matrix);
  const Point p = t.apply({1, 0});
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 6, 1e-12);
  const Point q = NodeTransform::affine({0, 1}, {-1, 0}, {3, 4}).matrix.apply({2, 1});
  EXPECT_NEAR(q.x, 3 - 1, 1e-12);
  EXPECT_NEAR(q.y, 4 + 2, 1e-12);
  EXPECT_DOUBLE_EQ(NodeTransform::scale(1, -1).matrix.apply({2, 3}).y, -3);
  // A turn from a long run is kept within one turn before its sine is taken.
  const Point far = NodeTransform::rotate(2 * kPi * 1e6 + kPi / 2).matrix.apply({1, 0});
  EXPECT_NEAR(far.x, 0, 1e-6);
  EXPECT_NEAR(far.y, 1, 1e-6);
}

TEST(SceneTree, DefaultDocumentDrawsOneWheel) {
  Fixture f;
  f.solveAndSync();
  const SceneNode& root = f.tree.root();
  EXPECT_EQ(f.host.root, &root);
  EXPECT_TRUE(root.hasViewBox());
  EXPECT_EQ(f.host.defs->parent(), &root);
  EXPECT_EQ(f.host.world->parent(), &root);
  for (const SceneNode* n : {f.host.gridRect, f.host.objectsLayer, f.host.overlayLayer})
    EXPECT_EQ(n->parent(), f.host.world);
  EXPECT_EQ(f.host.gridRect->role(), StyleRole::GridRect);
  EXPECT_EQ(f.host.world->transform(), NodeTransform::scale(1, -1));

  const SceneNode& layer = *f.host.objectsLayer;
  ASSERT_EQ(layer.children().size(), 1u);
  const SceneNode& obj = *layer.children()[0];
  EXPECT_EQ(obj.role(), StyleRole::ObjectGroup);
  EXPECT_EQ(obj.dataId(), 1);
  ASSERT_EQ(obj.children().size(), 1u);
  const SceneNode& pos = *obj.children()[0];
  EXPECT_EQ(childRoles(pos),
            (std::vector{StyleRole::Guides, StyleRole::Spin, StyleRole::CenterMark}));
  EXPECT_EQ(childRoles(*pos.children()[0]),
            (std::vector{StyleRole::GuideRoot, StyleRole::GuideBase, StyleRole::GuideRef,
                         StyleRole::GuideTip}));
  const SceneNode& spin = *pos.children()[1];
  EXPECT_EQ(childRoles(spin), (std::vector{StyleRole::Body, StyleRole::Construction,
                                           StyleRole::Marker, StyleRole::LabelGroup}));
  const SceneNode& body = *spin.children()[0];
  EXPECT_EQ(body.dataId(), 1);
  EXPECT_TRUE(body.evenOdd());
  const SceneNode& marker = *spin.children()[2];
  EXPECT_EQ(marker.dataId(), 1);
  EXPECT_EQ(marker.member(), "body");
  EXPECT_NEAR(marker.shape()[0], 15, 1e-9);
  EXPECT_NEAR(marker.shape()[1], 0, 1e-9);
  EXPECT_NEAR(marker.shape()[2], 0.78, 5e-5);
  // The label: the stroke font's text on its arc, each stroke a polyline.
  const SceneNode& label = *spin.children()[3];
  ASSERT_EQ(label.children().size(), 1u);
  EXPECT_EQ(label.children()[0]->role(), StyleRole::Label);
  const std::map<std::string, WheelDecor> d =
      decor(f.doc.objects.at(1), *f.geo.find(1), UnitSystem::Metric);
  ASSERT_TRUE(d.at("body").label.has_value());
  const WheelLabel& wl = *d.at("body").label;
  EXPECT_EQ(wl.text, "*1 M2 N=15 D=30mm PA=20");
  const ArcText arc = textOnArc(wl.text, wl.radius, wl.size);
  const auto& strokes = label.children()[0]->path()->flattened(1);
  ASSERT_EQ(strokes.size(), arc.strokes.size());
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    ASSERT_EQ(strokes[i].size(), arc.strokes[i].size());
    EXPECT_NEAR(strokes[i].back().x, arc.strokes[i].back().x, 1e-12);
    EXPECT_NEAR(strokes[i].back().y, arc.strokes[i].back().y, 1e-12);
  }
  // Without labels the group is left out.
  Fixture unlabelled;
  unlabelled.ctx.labels = false;
  unlabelled.solveAndSync();
  EXPECT_EQ(unlabelled.host.objectsLayer->findRole(StyleRole::LabelGroup), nullptr);
  EXPECT_EQ(unlabelled.host.objectsLayer->findRole(StyleRole::Label), nullptr);
  // Guides are registered for the clipper with their radii.
  const auto guides = f.scene.guides();
  ASSERT_EQ(guides.size(), 4u);
  EXPECT_NEAR(guides[0].radius, 12.5, 1e-9);
  EXPECT_NEAR(guides[2].radius, 15, 1e-9);
  EXPECT_NEAR(guides[3].radius, 17, 1e-9);
  // Centre mark n = clamp(0.12·15, 1.6, 4) = 1.8.
  const auto& mark = pos.children()[2]->path()->commands();
  ASSERT_GE(mark.size(), 2u);
  EXPECT_NEAR(mark[0].p.x, -1.8, 1e-12);
  EXPECT_NEAR(mark[1].p.x, 1.8, 1e-12);
}

// Curve kinds and Bézier nodes are built only while one of them is shown: they hold several
// path commands per Bézier of every wheel. Showing them rebuilds the drawings with them.
TEST(SceneTree, ConstructionIsBuiltOnlyWhileShown) {
  Fixture f;
  f.doc.objects.at(1).params = PlanetaryRecord{};
  f.ctx.construction = false;
  f.solveAndSync();
  const int builds = f.scene.buildCount();
  EXPECT_EQ(f.host.objectsLayer->findRole(StyleRole::Construction), nullptr);
  EXPECT_NE(f.host.objectsLayer->findRole(StyleRole::Body), nullptr);

  f.ctx.construction = true;
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), builds + 1);
  EXPECT_NE(f.host.objectsLayer->findRole(StyleRole::Construction), nullptr);
  EXPECT_NE(f.host.objectsLayer->findRole(StyleRole::Anchors), nullptr);

  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), builds + 1) << "nothing changed: no rebuild";
}

TEST(SceneTree, BodyPathIsTheGearsBeziers) {
  Fixture f;
  f.solveAndSync();
  const SceneNode* body = f.host.objectsLayer->findRole(StyleRole::Body);
  ASSERT_NE(body, nullptr);
  // The gear built afresh from the document's numbers, not taken from the scene.
  const TrainObject& gear = f.doc.objects.at(1);
  const ObjectTransverse t = objectTransverse(gear);
  const GearGeometry g =
      gearGeometry({gear.gear().N, t.m, t.alpha, t.x, 0, 0, fitTolerance(f.doc, t.m)});
  const std::vector<ScenePath::Command>& cmds = body->path()->commands();
  // The outline's loops first, then the bore's.
  std::size_t i = 0;
  int curves = 0, lines = 0;
  for (std::size_t l = 0; l < g.loops.size(); ++l) {
    const std::span<const Bezier> loop = g.loop(l);
    ASSERT_LT(i, cmds.size());
    EXPECT_EQ(cmds[i].op, ScenePath::Op::Move);
    EXPECT_NEAR(cmds[i].p.x, loop.front().p0.x, 1e-12);
    EXPECT_NEAR(cmds[i].p.y, loop.front().p0.y, 1e-12);
    ++i;
    for (const Bezier& b : loop) {
      ASSERT_LT(i, cmds.size());
      const ScenePath::Command& c = cmds[i++];
      EXPECT_NEAR(c.p.x, b.p3.x, 1e-12);
      EXPECT_NEAR(c.p.y, b.p3.y, 1e-12);
      if (isStraight(b)) {
        EXPECT_EQ(c.op, ScenePath::Op::Line);
        ++lines;
      } else {
        ASSERT_EQ(c.op, ScenePath::Op::Cubic);
        EXPECT_NEAR(c.c1.x, b.p1.x, 1e-12);
        EXPECT_NEAR(c.c1.y, b.p1.y, 1e-12);
        EXPECT_NEAR(c.c2.x, b.p2.x, 1e-12);
        EXPECT_NEAR(c.c2.y, b.p2.y, 1e-12);
        ++curves;
      }
    }
    ASSERT_LT(i, cmds.size());
    EXPECT_EQ(cmds[i++].op, ScenePath::Op::Close);
  }
  // What follows is the default round bore of 5 mm: one closed loop on a 2.5 mm circle.
  ASSERT_LT(i, cmds.size());
  EXPECT_EQ(cmds[i].op, ScenePath::Op::Move);
  int closes = 0;
  for (std::size_t k = i; k < cmds.size(); ++k) {
    closes += cmds[k].op == ScenePath::Op::Close ? 1 : 0;
    EXPECT_NEAR(norm(cmds[k].p), 2.5, 1e-4);
  }
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(cmds.back().op, ScenePath::Op::Close);
  EXPECT_GT(curves, 15 * 4);  // involutes and fillets at least
  (void)lines;
}

TEST(SceneTree, ConstructionOverlayFollowsTheOutline) {
  Fixture f;
  f.solveAndSync();
  const GearGeometry& g = *f.geo.find(1)->gear;
  const SceneNode* curves = f.host.objectsLayer->findRole(StyleRole::Curves);
  const SceneNode* nodes = f.host.objectsLayer->findRole(StyleRole::Nodes);
  ASSERT_TRUE(curves && nodes);
  // Kinds in order of first appearance, one path and one subpath per segment.
  std::vector<SegmentKind> kinds;
  for (SegmentKind k : g.types)
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
  std::vector<StyleRole> roles;
  for (SegmentKind k : kinds) roles.push_back(segmentRole(k));
  EXPECT_EQ(childRoles(*curves), roles);
  int subpaths = 0;
  for (const auto& c : curves->children()) subpaths += countOps(*c->path(), ScenePath::Op::Move);
  EXPECT_EQ(subpaths, static_cast<int>(g.outline.size()));
  EXPECT_EQ(childRoles(*nodes),
            (std::vector{StyleRole::Handles, StyleRole::Ctrl, StyleRole::Anchors}));
  int curved = 0;
  for (const Bezier& b : g.outline) curved += isStraight(b) ? 0 : 1;
  EXPECT_EQ(countOps(*nodes->children()[2]->path(), ScenePath::Op::Dot),
            static_cast<int>(g.outline.size()));
  EXPECT_EQ(countOps(*nodes->children()[1]->path(), ScenePath::Op::Dot), 2 * curved);
  EXPECT_EQ(countOps(*nodes->children()[0]->path(), ScenePath::Op::Line), 2 * curved);

  // Without the option there is no construction group.
  Fixture plain(false);
  plain.solveAndSync();
  EXPECT_EQ(plain.host.objectsLayer->findRole(StyleRole::Construction), nullptr);
}

TEST(SceneFrame, AFrameOnlyWritesTransforms) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  f.add(g2, ObjectType::Gear, Connection::Axle);
  f.solveAndSync();
  f.scene.frame(f.doc, f.geo, f.kin, {0}, f.ctx, 0.25);
  const std::vector<NodeContent> before = contentOf(f.tree.root());
  const int builds = f.scene.buildCount();
  f.tree.log().clear();
  f.scene.frame(f.doc, f.geo, f.kin, {1.234}, f.ctx, 0.25);
  EXPECT_GT(f.tree.log().transformWrites, 0u);
  EXPECT_EQ(f.tree.log().otherWrites, 0u);
  EXPECT_EQ(f.tree.log().structureChanges, 0u);
  EXPECT_EQ(contentOf(f.tree.root()), before);
  EXPECT_EQ(f.scene.buildCount(), builds);
  // The spin group carries the wheel's angle in radians; the pos group its centre.
  const SceneNode* obj = f.scene.objectGroup(g2);
  const SceneNode& pos = *obj->children()[0];
  const double angle = formValue(f.kin.find(g2)->rot, {1.234});
  EXPECT_EQ(pos.children()[1]->transform(), NodeTransform::rotate(angle));
  EXPECT_EQ(pos.transform().form, NodeTransform::Form::Translate);
  EXPECT_NEAR(pos.transform().v[0], 30, 1e-9);
  EXPECT_NEAR(pos.transform().v[1], 0, 1e-9);
  // The same angles again write nothing at all.
  f.tree.log().clear();
  f.scene.frame(f.doc, f.geo, f.kin, {1.234}, f.ctx, 0.25);
  EXPECT_EQ(f.tree.log().transformWrites, 0u);
}

TEST(SceneSync, RebuildsOnlyWhatChanged) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  const int g3 = f.add(g2, ObjectType::Gear, Connection::Axle);
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), 3);
  const SceneNode* keep = f.scene.objectGroup(1);
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), 3);
  // An axle child's teeth: only that gear's record and key change.
  f.doc.objects.at(g3).gear().N = 20;
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), 4);
  EXPECT_EQ(f.scene.objectGroup(1), keep);
  // Labels and units rebuild every drawing.
  f.ctx.labels = false;
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), 7);
  f.ctx.unitSystem = UnitSystem::Imperial;
  f.solveAndSync();
  EXPECT_EQ(f.scene.buildCount(), 10);
  // Removal takes the drawing away; layers order the groups (level 1 after level 0).
  removeObject(f.doc, g3);
  f.solveAndSync();
  EXPECT_EQ(f.scene.objectGroup(g3), nullptr);
  EXPECT_EQ(f.host.objectsLayer->children().size(), 2u);
}

TEST(SceneSync, GroupsAreInLayerOrder) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  const int g3 = f.add(g2, ObjectType::Gear, Connection::Axle);      // level 1
  const int g4 = f.add(1, ObjectType::Gear, Connection::Mesh, kPi);  // level 0, walked later
  f.solveAndSync();
  std::vector<std::optional<int>> ids;
  for (const auto& c : f.host.objectsLayer->children()) ids.push_back(c->dataId());
  const std::vector<std::optional<int>> want = {1, g2, g4, g3};
  EXPECT_EQ(ids, want);
}

TEST(SceneSync, SelectionRelatedAndDimmedStates) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  const int g3 = f.add(g2, ObjectType::Gear, Connection::Mesh, kPi / 2);
  const int g4 = f.add(g2, ObjectType::Gear, Connection::Axle);  // level 1
  const int g5 = f.add(g3, ObjectType::Gear, Connection::Mesh, 0);
  const auto group = [&](int id) { return f.scene.objectGroup(id); };

  struct Case {
    Visibility vis;
    std::optional<int> sel;
    std::vector<int> selected, related, dimmed;
  };
  const Case cases[] = {
      {Visibility::All, g2, {g2}, {1, g2, g3, g4}, {}},
      {Visibility::All, std::nullopt, {}, {}, {}},
      {Visibility::Object, std::nullopt, {}, {}, {1, g2, g3, g4, g5}},
      {Visibility::Object, g3, {g3}, {g2, g3, g5}, {1, g2, g4, g5}},
      {Visibility::Level, std::nullopt, {}, {}, {g4}},
      {Visibility::Level, g4, {g4}, {g2, g4}, {1, g2, g3, g5}},
  };
  for (const Case& c : cases) {
    f.doc.settings.view.visibility = c.vis;
    f.doc.selectedId = c.sel;
    f.solveAndSync();
    for (int id : {1, g2, g3, g4, g5}) {
      const auto in = [&](const std::vector<int>& v) {
        return std::find(v.begin(), v.end(), id) != v.end();
      };
      EXPECT_EQ(group(id)->selected(), in(c.selected)) << id;
      EXPECT_EQ(group(id)->related(), in(c.related)) << id;
      EXPECT_EQ(group(id)->dimmed(), in(c.dimmed)) << id << " vis " << int(c.vis);
    }
  }
}

TEST(SceneStyle, DisplaySwitchesHideTheirElements) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  f.doc.selectedId = 1;
  f.solveAndSync();
  const SceneNode& obj1 = *f.scene.objectGroup(1);
  const SceneNode& obj2 = *f.scene.objectGroup(g2);
  struct Case {
    DisplaySwitches hidden;
    const SceneNode* node;
    bool shown;
  };
  const SceneNode* firstCurve = obj1.findRole(StyleRole::Curves)->children()[0].get();
  const Case cases[] = {
      {0, obj1.findRole(StyleRole::Guides)->children()[0].get(), true},
      {kHideGuides, obj1.findRole(StyleRole::Guides)->children()[0].get(), false},
      {kHideGrid, f.host.gridRect, false},
      {kHideGuides, f.host.gridRect, true},
      {kHideMarks, obj1.findRole(StyleRole::Marker), false},
      {kHideMarks, obj1.findRole(StyleRole::CenterMark), false},
      {kHideMarks, obj1.findRole(StyleRole::Body), true},
      {kHideCurves, firstCurve, false},
      {kHideCurves, obj1.findRole(StyleRole::Anchors), true},
      {kHideNodes, obj1.findRole(StyleRole::Anchors), false},
      {kHideLabels, obj1.findRole(StyleRole::Label), false},
      {kHideLoa | kHideGrid, firstCurve, true},
      // Nodes show only on related objects (the selection, its parent and children).
      {0, obj2.findRole(StyleRole::Anchors), true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.hidden;
    EXPECT_EQ(isDisplayed(*c.node, c.hidden), c.shown)
        << c.hidden << " " << static_cast<int>(c.node->role());
  }
  f.doc.selectedId.reset();
  f.solveAndSync();
  EXPECT_FALSE(isDisplayed(*obj2.findRole(StyleRole::Anchors), 0));
  EXPECT_TRUE(isDisplayed(*obj2.findRole(StyleRole::Curves)->children()[0], 0));
}

struct RackFixture : Fixture {
  int rack = 0;
  explicit RackFixture(RackDisplay display) {
    rack = *addChildObject(doc, 1, ObjectType::Rack);
    doc.objects.at(rack).rack().display = display;
    solveAndSync();
  }
  const RackWindow& window() { return kin.find(rack)->rack->window; }
};

TEST(SceneRack, FadeWindowHasGradientsClipAndSlidingBody) {
  RackFixture f(RackDisplay::Fade);
  const SceneNode& obj = *f.scene.objectGroup(f.rack);
  EXPECT_EQ(childRoles(obj), (std::vector{StyleRole::None, StyleRole::RackFrame}));
  const SceneNode& frame = *obj.children()[1];
  EXPECT_EQ(childRoles(frame), (std::vector{StyleRole::Guides, StyleRole::Body, StyleRole::None,
                                            StyleRole::RackConstruction}));
  const RackWindow& w = f.window();
  const RackGeometry& g = *f.geo.find(f.rack)->rack;
  // The fades and the clip are the drawing's own, in its defs.
  const SceneNode& defs = *obj.children()[0];
  ASSERT_EQ(defs.children().size(), 3u);
  const SceneNode* fill = defs.children()[0].get();
  const SceneNode* line = defs.children()[1].get();
  const SceneNode* clip = defs.children()[2].get();
  EXPECT_EQ(clip->kind(), NodeKind::ClipPath);
  EXPECT_EQ(fill->role(), StyleRole::RackFadeFill);
  EXPECT_EQ(line->role(), StyleRole::RackFadeLine);
  // Stops at 0, e, 1 − e, 1 with opacities 0, 1, 1, 0.
  const double e = std::min(w.margin, std::max(2 * g.p, w.margin / 2)) / (w.x1 - w.x0);
  const double offsets[] = {0, std::min(0.5, e), std::max(0.5, 1 - e), 1};
  const double opacities[] = {0, 1, 1, 0};
  ASSERT_EQ(fill->children().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(fill->children()[i]->shape()[0], offsets[i], 1e-12);
    EXPECT_EQ(fill->children()[i]->shape()[1], opacities[i]);
  }
  EXPECT_EQ(fill->children()[0]->stopColour(), StopColour::BodyFill);
  EXPECT_EQ(line->children()[0]->stopColour(), StopColour::Stroke);
  EXPECT_NEAR(fill->shape()[0], w.x0, 1e-12);
  EXPECT_NEAR(fill->shape()[2], w.x1, 1e-12);
  const SceneNode& body = *frame.children()[1];
  EXPECT_EQ(body.fillRef(), fill);
  EXPECT_EQ(body.strokeRef(), line);
  for (const auto& guide : frame.children()[0]->children()) EXPECT_EQ(guide->strokeRef(), line);
  EXPECT_EQ(frame.children()[3]->clipRef(), clip);
  const SceneNode& rect = *clip->children()[0];
  EXPECT_NEAR(rect.shape()[1], -g.hf - g.body - g.m, 1e-12);
  EXPECT_NEAR(rect.shape()[3], g.ha + g.hf + g.body + 2 * g.m, 1e-12);

  // A frame slides the teeth: the body stays inside the window and keeps its ends.
  const double travel = 0.37 * g.p;
  std::vector<double> thetas(1, 0);
  const DriveForm& tf = *f.kin.find(f.rack)->travel;
  thetas[0] = travel / tf.k[0];
  // The first frame also draws the selected rack's centre distance.
  f.scene.frame(f.doc, f.geo, f.kin, {0}, f.ctx, 0.25);
  f.tree.log().recordNames = true;
  f.tree.log().clear();
  f.scene.frame(f.doc, f.geo, f.kin, thetas, f.ctx, 0.25);
  EXPECT_EQ(f.tree.log().structureChanges, 0u);
  EXPECT_EQ(f.tree.log().otherNames, (std::vector<std::string>{"path.d"}));
  const auto& poly = body.path()->flattened(1e-3);
  ASSERT_EQ(poly.size(), 1u);
  double minX = 1e9, maxX = -1e9;
  for (const Point& p : poly[0]) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    EXPECT_GE(p.y, -g.hf - g.body - 1e-4);
    EXPECT_LE(p.y, g.ha + 1e-4);
  }
  EXPECT_NEAR(minX, w.x0, 1e-4);
  EXPECT_NEAR(maxX, w.x1, 1e-4);
  const double o = std::fmod(travel, g.p);
  const NodeTransform& slide = frame.children()[3]->children()[0]->transform();
  EXPECT_EQ(slide.form, NodeTransform::Form::Translate);
  EXPECT_NEAR(slide.v[0], o, 1e-9);
  EXPECT_EQ(slide.v[1], 0);
}

TEST(SceneRack, WindowPolygonFollowsTheToothProfile) {
  const RackGeometry g = rackGeometry(2, degrees(20), 3);
  const double o = 0.8;
  const std::vector<Point> poly = rackWindowPolygon(g, -10.3, 12.1, o);
  ASSERT_GE(poly.size(), 6u);
  EXPECT_DOUBLE_EQ(poly.front().x, -10.3);
  EXPECT_DOUBLE_EQ(poly.front().y, -g.hf - g.body);
  EXPECT_DOUBLE_EQ(poly.back().x, 12.1);
  // Every inner vertex lies on a tooth's profile: tip corners at c ± wt, root at c ± wr.
  for (std::size_t i = 2; i + 2 < poly.size(); ++i) {
    const double rel = std::remainder(poly[i].x - o - g.p / 2, g.p);
    if (std::fabs(poly[i].y - g.ha) < 1e-9)
      EXPECT_NEAR(std::fabs(rel), g.wt, 1e-9);
    else
      EXPECT_NEAR(std::fabs(rel), g.wr, 1e-9);
  }
  // The ends sit on the profile too: x0 lies on a flank between root and tip here.
  const double rel0 = std::fabs(std::remainder(-10.3 - o - g.p / 2, g.p));
  double want = rel0 <= g.wt   ? g.ha
                : rel0 >= g.wr ? -g.hf
                               : g.ha - (rel0 - g.wt) / (g.wr - g.wt) * (g.ha + g.hf);
  EXPECT_NEAR(poly[1].y, want, 1e-9);
  // A huge window is capped rather than built tooth by tooth.
  EXPECT_LT(rackWindowPolygon(g, -1e12, 1e12, 0).size(), 100000u);
  EXPECT_TRUE(rackWindowPolygon(g, NAN, 1, 0).empty());
}

TEST(SceneRack, LengthModeTravelsAsAWholePieceOfItsTeeth) {
  RackFixture f(RackDisplay::Length);
  const SceneNode& frame = *f.scene.objectGroup(f.rack)->children()[1];
  // Guides and body ride in the slider; no fades.
  EXPECT_EQ(childRoles(frame), (std::vector{StyleRole::None, StyleRole::RackConstruction}));
  const SceneNode& slider = *frame.children()[0];
  EXPECT_EQ(childRoles(slider), (std::vector{StyleRole::Guides, StyleRole::Body}));
  EXPECT_EQ(f.scene.objectGroup(f.rack)->children()[0]->children().size(), 0u);
  const RackGeometry& g = *f.geo.find(f.rack)->rack;
  const int teeth = f.doc.objects.at(f.rack).rack().teeth;
  // Count the tip lands: horizontal lines at y = ha.
  const auto& poly = slider.children()[1]->path()->flattened(1e-3);
  ASSERT_EQ(poly.size(), 1u);
  int lands = 0;
  for (std::size_t i = 1; i < poly[0].size(); ++i)
    if (std::fabs(poly[0][i].y - g.ha) < 1e-4 && std::fabs(poly[0][i - 1].y - g.ha) < 1e-4) ++lands;
  EXPECT_EQ(lands, teeth);
  // Both sliders move together by the wrapped travel; the body path is not rewritten.
  std::vector<double> thetas = {2.5};
  f.scene.frame(f.doc, f.geo, f.kin, {0}, f.ctx, 0.25);  // draws the centre distance
  f.tree.log().clear();
  f.scene.frame(f.doc, f.geo, f.kin, thetas, f.ctx, 0.25);
  EXPECT_EQ(f.tree.log().otherWrites, 0u);
  const double t = wrapRackTravel(f.window(), g.p, formValue(*f.kin.find(f.rack)->travel, thetas));
  EXPECT_EQ(slider.transform().form, NodeTransform::Form::Translate);
  EXPECT_NEAR(slider.transform().v[0], t, 1e-9);
  EXPECT_EQ(frame.children()[1]->children()[0]->transform(), slider.transform());
}

// The overlay layer's paths of the given role.
std::vector<const SceneNode*> overlayPaths(const SceneHost& host, StyleRole role) {
  std::vector<const SceneNode*> out;
  for (const auto& group : host.overlayLayer->children())
    for (const auto& child : group->children())
      if (child->role() == role) out.push_back(child.get());
  return out;
}

TEST(SceneOverlay, EveryMeshDrawsItsLineOfActionAndContactsWhileTheSwitchIsOn) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  f.add(g2, ObjectType::Gear);
  f.solveAndSync();
  f.frame(0.3);
  const auto lines = overlayPaths(f.host, StyleRole::LineOfAction);
  const auto dots = overlayPaths(f.host, StyleRole::Contacts);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(dots.size(), 1u);
  // Off: nothing is worked out or drawn.
  EXPECT_TRUE(!lines[0]->path() || lines[0]->path()->empty());

  f.ctx.lineOfAction = true;
  f.frame(0.3);
  const ScenePath& loa = *lines[0]->path();
  int moves = 0, dotCount = 0;
  for (const auto& c : loa.commands()) moves += c.op == ScenePath::Op::Move;
  for (const auto& c : dots[0]->path()->commands()) dotCount += c.op == ScenePath::Op::Dot;
  EXPECT_EQ(moves, 2);  // one line per mesh
  EXPECT_GE(dotCount, 2);
  // Each line is the one meshContacts gives, and each dot lies on a line of action.
  const auto first = meshContacts(f.doc, f.geo, f.kin, g2, {0.3});
  ASSERT_TRUE(first);
  EXPECT_NEAR(loa.commands()[0].p.x, first->lineStart.x, 1e-12);
  EXPECT_NEAR(loa.commands()[1].p.y, first->lineEnd.y, 1e-12);
  // The group answers to the line of action switch.
  EXPECT_EQ(lines[0]->parent()->hiddenBy(), kHideLoa);

  f.ctx.lineOfAction = false;
  f.frame(0.4);
  EXPECT_TRUE(lines[0]->path()->empty());
  EXPECT_TRUE(dots[0]->path()->empty());
}

TEST(SceneOverlay, TheSelectionDimensionsItsMeshingCentreDistancesReadingLeftToRight) {
  Fixture f;
  const int g2 = f.add(1, ObjectType::Gear);
  // Placed left of gear 2, so that its centre distance points left.
  const int g3 = f.add(g2, ObjectType::Gear, Connection::Mesh, kPi);
  f.add(g2, ObjectType::Gear, Connection::Axle);  // shares the axle: no centre distance
  f.doc.selectedId = g2;
  f.solveAndSync();
  f.frame(0, 0.1);
  const SceneNode* dim = f.host.overlayLayer->findRole(StyleRole::Dimension);
  ASSERT_NE(dim, nullptr);
  const auto lines = dim->allWithRole(StyleRole::DimConnection);
  const auto texts = dim->allWithRole(StyleRole::DimText);
  ASSERT_EQ(lines.size(), 2u);  // to its parent and to its meshing child
  ASSERT_EQ(texts.size(), 2u);
  const ObjectState &s1 = *f.kin.find(1), &s2 = *f.kin.find(g2), &s3 = *f.kin.find(g3);
  const auto ends = [](const SceneNode* n) {
    const auto& c = n->path()->commands();
    return std::make_pair(c.front().p, c.back().p);
  };
  EXPECT_EQ(ends(lines[0]).first, (Point{s1.x, s1.y}));
  EXPECT_EQ(ends(lines[0]).second, (Point{s2.x, s2.y}));
  EXPECT_EQ(ends(lines[1]).second, (Point{s3.x, s3.y}));
  ASSERT_LT(s3.x, s2.x);
  UnitContext context;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [a, b] = ends(lines[i]);
    const std::string text = formatQuantity(distance(a, b), Quantity::Length, context, 3);
    const auto& strokes = texts[i]->path()->flattened(1e-4);
    ASSERT_EQ(strokes.size(), layoutText(text, 2).strokes.size()) << text;
    // The first character's strokes lie left of the last one's: it reads left to right,
    // above the line (the text is lifted across it).
    EXPECT_LT(strokes.front().front().x, strokes.back().front().x) << text;
    EXPECT_GT(strokes.front().front().y, std::min(a.y, b.y)) << text;
  }
  // Nothing selected: nothing drawn.
  f.doc.selectedId.reset();
  f.frame(0, 0.1);
  EXPECT_TRUE(dim->allWithRole(StyleRole::DimConnection).empty());
}

TEST(SceneLifecycle, DisposeRemovesEverything) {
  Fixture f;
  f.add(1, ObjectType::Rack);
  f.solveAndSync();
  EXPECT_EQ(f.host.objectsLayer->children().size(), 2u);
  f.scene.dispose();
  EXPECT_TRUE(f.host.objectsLayer->children().empty());
  EXPECT_TRUE(f.scene.guides().empty());
}

}  // namespace
}  // namespace cw
