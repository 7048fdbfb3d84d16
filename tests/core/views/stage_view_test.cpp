// The stage controller: zoom about the pointer, fits and their easing, 100 % at 96 px per
// inch, the grid in both unit systems, the glide, clicks against pans, hand turns and extreme
// zooms.
#include "core/views/stage_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/train_edit.h"
#include "core/sim/solve_geometry.h"
#include "core/views/scene_2d.h"
#include "core/views/scene_hit.h"
#include "core/views/stage_actions.h"
#include "core/views/stage_zoom.h"

namespace cw {
namespace {

struct Stage {
  SceneTree tree;
  SceneHost host = createStageTree(tree);
  StageHandlers handlers;
  int views = 0;
  std::vector<const SceneNode*> clicks;
  std::unique_ptr<StageView> view;

  explicit Stage(double w = 800, double h = 600, StageHandlers extra = {}) {
    handlers = std::move(extra);
    handlers.onView = [this](const WorldBox&, double) { ++views; };
    if (!handlers.onClick) handlers.onClick = [this](const SceneNode* e) { clicks.push_back(e); };
    view = std::make_unique<StageView>(host, handlers);
    view->setSize(w, h);
  }
};

TEST(StageView, StartsOnTheInitialBoxAndPublishesPx) {
  Stage s(400, 200);
  EXPECT_EQ(s.view->viewBox(), (ViewBox{-100, -100, 200, 200}));
  EXPECT_DOUBLE_EQ(s.view->pxPerUnit(), 1.0);  // max(200/400, 200/200)
  EXPECT_DOUBLE_EQ(s.tree.root().px(), 1);
  // The visible world spans the whole stage about the box's centre, y up.
  const WorldBox v = s.view->visibleWorld();
  EXPECT_DOUBLE_EQ(v.x0, -200);
  EXPECT_DOUBLE_EQ(v.x1, 200);
  EXPECT_DOUBLE_EQ(v.y0, -100);
  EXPECT_DOUBLE_EQ(v.y1, 100);
  const SceneNode* rect = s.host.gridRect;
  EXPECT_DOUBLE_EQ(rect->shape()[0], -200);
  EXPECT_DOUBLE_EQ(rect->shape()[3], 200);
  // A stage below 2 pixels only writes the view box.
  Stage tiny(1, 300);
  EXPECT_EQ(tiny.views, 0);
  EXPECT_EQ(tiny.tree.root().px(), 0);
  EXPECT_TRUE(tiny.tree.root().hasViewBox());
}

TEST(StageView, WheelZoomKeepsThePointUnderThePointer) {
  Stage s;
  const double cases[][3] = {{120, 80, 100}, {700, 500, -300}, {400, 300, 40}, {0, 599, 1000}};
  for (const auto& c : cases) {
    const Point before = s.view->clientToWorld(c[0], c[1]);
    s.view->wheel(c[2], false, c[0], c[1]);
    const Point after = s.view->clientToWorld(c[0], c[1]);
    EXPECT_NEAR(after.x, before.x, 1e-9 * (1 + std::fabs(before.x)));
    EXPECT_NEAR(after.y, before.y, 1e-9 * (1 + std::fabs(before.y)));
  }
  // Ctrl (pinch) zooms faster: exp(Δ·0.01) against exp(Δ·0.0015).
  Stage a, b;
  a.view->wheel(50, false, 400, 300);
  b.view->wheel(50, true, 400, 300);
  EXPECT_NEAR(a.view->viewBox().w, 200 * std::exp(0.075), 1e-9);
  EXPECT_NEAR(b.view->viewBox().w, 200 * std::exp(0.5), 1e-9);
}

TEST(StageView, WheelStopsAtTheZoomLimits) {
  Stage s;
  for (int i = 0; i < 200; ++i) s.view->wheel(-1000, true, 123, 456);
  EXPECT_NEAR(std::min(s.view->viewBox().w, s.view->viewBox().h), 0.2, 1e-9);
  for (int i = 0; i < 200; ++i) s.view->wheel(1000, true, 10, 10);
  EXPECT_NEAR(std::max(s.view->viewBox().w, s.view->viewBox().h), 100000, 1e-6);
  // A locked stage ignores the wheel.
  const ViewBox before = s.view->viewBox();
  s.view->setLocked(true);
  s.view->wheel(-500, false, 10, 10);
  EXPECT_EQ(s.view->viewBox(), before);
}

TEST(StageView, AnimatedFitTakes420msWithAnEaseOutCubic) {
  Stage s(800, 800);
  s.view->step(1000);
  s.view->setView({0, 0, 100, 100}, true);
  EXPECT_TRUE(s.view->animating());
  // Margin 1.12 about the box's centre; y is the negative of world y.
  const ViewBox to{50 - 56, -50 - 56, 112, 112};
  const ViewBox from{-100, -100, 200, 200};
  s.view->step(2000);  // the animation starts at the first frame after the fit
  EXPECT_EQ(s.view->viewBox(), from);
  const double ts[] = {0.1, 0.5, 0.9};
  for (double t : ts) {
    s.view->step(2000 + t * 420);
    const double e = 1 - std::pow(1 - t, 3);
    EXPECT_NEAR(s.view->viewBox().x, from.x + (to.x - from.x) * e, 1e-9) << t;
    EXPECT_NEAR(s.view->viewBox().w, from.w + (to.w - from.w) * e, 1e-9) << t;
    EXPECT_TRUE(s.view->animating());
  }
  s.view->step(2000 + 420);
  EXPECT_FALSE(s.view->animating());
  EXPECT_NEAR(s.view->viewBox().x, to.x, 1e-12);
  EXPECT_NEAR(s.view->viewBox().y, to.y, 1e-12);
  EXPECT_NEAR(s.view->viewBox().w, to.w, 1e-12);
  // Without animation the fit is immediate; a box smaller than 1 mm is shown 1 mm wide.
  s.view->setView({5, 5, 5, 5}, false);
  EXPECT_EQ(s.view->viewBox(), (ViewBox{4.5, -5.5, 1, 1}));
}

TEST(StageView, FitAreaFillsTheCropBoxInstead) {
  Stage s(1000, 500);
  s.view->setFitArea(std::make_pair(250.0, 250.0));
  s.view->setView({-50, -50, 50, 50}, false, 1);
  // z = max(100/250, 100/250) = 0.4; the view box is the stage's size times z.
  EXPECT_NEAR(s.view->viewBox().w, 400, 1e-9);
  EXPECT_NEAR(s.view->viewBox().h, 200, 1e-9);
  EXPECT_NEAR(s.view->pxPerUnit(), 0.4, 1e-12);
}

TEST(StageView, HundredPercentIs96PixelsPerInch) {
  Stage s;
  Document doc = createDocument();
  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  const Kinematics kin = solveKinematics(doc, geo);
  zoomStage(*s.view, ZoomKind::Actual, doc, geo, kin, false);
  EXPECT_NEAR(s.view->pxPerUnit(), 25.4 / 96, 1e-12);
  EXPECT_EQ(s.view->scale(), "SCALE 100%");
  // A 30 mm pitch circle spans 113.39 pixels.
  const Point a = s.view->worldToClient({-15, 0});
  const Point b = s.view->worldToClient({15, 0});
  EXPECT_NEAR(b.x - a.x, 113.39, 0.005);
  // An inch is 96 pixels.
  EXPECT_NEAR(s.view->worldToClient({25.4, 0}).x - s.view->worldToClient({0, 0}).x, 96, 1e-9);
}

TEST(StageView, ScaleDisplayText) {
  const double p100 = 25.4 / 96;
  const std::pair<double, const char*> cases[] = {
      {p100, "SCALE 100%"},          {p100 / 2.5, "SCALE 250%"},  {p100 * 10 / 3, "SCALE 30%"},
      {p100 * 40, "SCALE 2.5%"},     {p100 * 50, "SCALE 2.0%"},   {p100 * 300, "SCALE 0.33%"},
      {p100 * 2000, "SCALE 0.050%"}, {p100 * 1002, "SCALE 0.10%"}};
  for (const auto& [q, text] : cases) EXPECT_EQ(scaleText(q), text) << q;
  // Rewritten only when its text changes.
  Stage s;
  const int writes = s.view->scaleWrites();
  s.view->wheel(0.001, false, 400, 300);
  EXPECT_EQ(s.view->scaleWrites(), writes);
  EXPECT_EQ(s.view->scaleImage().label, s.view->scale());
}

TEST(StageGrid, SpacingInBothUnitSystems) {
  struct Case {
    double q;
    UnitSystem units;
    double major;
    int n;
  };
  const Case cases[] = {
      {1, UnitSystem::Metric, 10, 4},          // 10 px: just wide enough
      {0.1, UnitSystem::Metric, 10, 10},       // 100 px
      {0.02, UnitSystem::Metric, 1, 10},       // 500 px → 50 px
      {5, UnitSystem::Metric, 100, 4},         // 2 px → 20 px
      {1e-6, UnitSystem::Metric, 0.0001, 10},  // stops at 0.0001 mm
      {1, UnitSystem::Imperial, 25.4, 4},
      {0.1, UnitSystem::Imperial, 25.4, 8},          // 254 px
      {0.1 / 3, UnitSystem::Imperial, 25.4 / 2, 8},  // 762 → 381 px
      {0.01, UnitSystem::Imperial, 25.4 / 8, 8},     // 2540 → 317.5 px
      {4, UnitSystem::Imperial, 25.4 * 12, 8},       // a foot: 76 px
      {100, UnitSystem::Imperial, 25.4 * 144, 4},    // 36.6 px
  };
  for (const Case& c : cases) {
    const GridSpacing g = gridSpacing(c.q, c.units);
    EXPECT_NEAR(g.major, c.major, 1e-12 * c.major) << c.q;
    EXPECT_EQ(g.subdivisions, c.n) << c.q;
    const double px = g.major / c.q;
    EXPECT_GE(px, 10 - 1e-9);
    if (g.major > 0.0001 + 1e-12) {
      EXPECT_LE(px, 480 + 1e-9);
    }
  }
  // Imperial majors are an inch halved or multiplied by 12.
  for (double q = 1e-4; q < 1e4; q *= 1.7) {
    const double inches = gridSpacing(q, UnitSystem::Imperial).major / 25.4;
    const double l2 = std::log2(inches), l12 = std::log(inches) / std::log(12.0);
    EXPECT_TRUE(std::fabs(l2 - std::round(l2)) < 1e-9 || std::fabs(l12 - std::round(l12)) < 1e-9)
        << q;
  }
}

TEST(StageGrid, PatternIsRebuiltOnlyWhenTheSpacingChanges) {
  Stage s(1000, 1000);
  const SceneNode* pattern = s.host.gridRect->fillRef();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->parent(), s.host.defs);
  const int builds = s.view->gridBuilds();
  // q 0.2: G = 10 mm at 50 px, in tenths; the mid line is the fifth.
  EXPECT_EQ(s.view->grid(), (GridSpacing{10, 10}));
  ASSERT_EQ(pattern->children().size(), 10u);
  EXPECT_EQ(pattern->children()[0]->role(), StyleRole::GridMajor);
  EXPECT_EQ(pattern->children()[5]->role(), StyleRole::GridMid);
  EXPECT_EQ(pattern->children()[4]->role(), StyleRole::GridMinor);
  EXPECT_DOUBLE_EQ(pattern->shape()[0], 10);
  s.view->wheel(1, false, 500, 500);
  EXPECT_EQ(s.view->gridBuilds(), builds);
  s.view->setUnitSystem(UnitSystem::Imperial);
  EXPECT_EQ(s.view->gridBuilds(), builds + 1);
  EXPECT_EQ(pattern->children().size(), 8u);
  EXPECT_EQ(pattern->children()[4]->role(), StyleRole::GridMid);
}

TEST(StageView, PanGlidesByHalfEverySixtiethOfASecond) {
  Stage s(800, 600);
  s.view->step(0);
  s.view->pointerDown(PointerButton::Primary, 100, 100, nullptr);
  s.view->pointerMove(150, 100);  // 50 px right: the view moves 50·q left
  const double q = s.view->pxPerUnit();
  ASSERT_TRUE(s.view->gliding());
  EXPECT_EQ(s.view->dragKind(), StageDrag::Panning);
  const double x0 = s.view->viewBox().x;
  const double target = x0 - 50 * q;
  // One 60th of a second halves the distance; two 120ths do the same.
  s.view->step(1000.0 / 60);
  EXPECT_NEAR(s.view->viewBox().x, x0 + (target - x0) / 2, 1e-9);
  Stage t(800, 600);
  t.view->step(0);
  t.view->pointerDown(PointerButton::Middle, 100, 100, nullptr);
  t.view->pointerMove(150, 100);
  t.view->step(1000.0 / 120);
  t.view->step(2000.0 / 120);
  EXPECT_NEAR(t.view->viewBox().x, s.view->viewBox().x, 1e-9);
  // A stall counts as 0.1 s at most (six halvings), then the glide snaps once close enough.
  s.view->step(60000);
  EXPECT_NEAR(s.view->viewBox().x, target + (x0 - target) / 2 / 64, 1e-9);
  for (int i = 0; i < 20 && s.view->gliding(); ++i) s.view->step(60000 + 100 * (i + 1));
  EXPECT_FALSE(s.view->gliding());
  EXPECT_DOUBLE_EQ(s.view->viewBox().x, target);
  s.view->pointerUp(150, 100);
  EXPECT_EQ(s.view->dragKind(), StageDrag::None);
  EXPECT_TRUE(s.clicks.empty());
}

TEST(StageView, SmallMovesAreClicksLargerOnesPans) {
  for (const auto& [dx, click] : {std::pair{3.0, true}, {5.0, false}}) {
    Stage s;
    const SceneNode* element = s.host.gridRect;
    s.view->pointerDown(PointerButton::Primary, 200, 200, element);
    s.view->pointerMove(200 + dx, 200);
    s.view->pointerUp(200 + dx, 200);
    EXPECT_EQ(s.clicks.size(), click ? 1u : 0u) << dx;
    if (click) {
      EXPECT_EQ(s.clicks[0], element);
    }
  }
}

// A train whose markers can be grabbed, with the animation stopped.
struct TurnFixture {
  Document doc = createDocument();
  GeometryCache cache;
  Solution geo;
  Kinematics kin;
  AnimationState anim;
  Stage stage;
  std::unique_ptr<Scene2D> scene;
  std::unique_ptr<AnimationTurns> turns;
  std::optional<int> selected;
  double now = 0;

  TurnFixture() {
    *addChildObject(doc, 1, ObjectType::Gear);
    geo = solveGeometry(doc, cache);
    kin = solveKinematics(doc, geo);
    scene = std::make_unique<Scene2D>(stage.host);
    scene->sync(doc, geo, kin, {});
    scene->frame(doc, geo, kin, {0}, {}, 0.25);
    fitDrives(anim, doc.drives.size());
    anim.targetSpeed = anim.speed = 0;
    AnimationHost host;
    host.doc = &doc;
    host.kinematics = [this]() -> const Kinematics& { return kin; };
    host.rewalk = [this] { kin = solveKinematics(doc, geo); };
    turns = std::make_unique<AnimationTurns>(anim, host);
    StageApp app;
    app.turns = turns.get();
    app.selection = [this] { return selected; };
    app.select = [this](std::optional<int> id) { selected = id; };
    app.nowMs = [this] { return now; };
    stage.view = std::make_unique<StageView>(stage.host, stageHandlers(app));
    stage.view->setSize(800, 600);
    stage.view->setView({-20, -20, 50, 20}, false);
  }
  const SceneNode* hit(Point world) {
    const Point c = stage.view->worldToClient(world);
    const Point v = {stage.view->viewBox().x + stage.view->viewBox().w / 2 +
                         (c.x - 400) * stage.view->pxPerUnit(),
                     stage.view->viewBox().y + stage.view->viewBox().h / 2 +
                         (c.y - 300) * stage.view->pxPerUnit()};
    HitOptions o;
    o.q = stage.view->pxPerUnit();
    o.style.animationStopped = isStopped(anim);
    return hitTest(stage.tree.root(), v, o);
  }
  void press(Point world) {
    const Point c = stage.view->worldToClient(world);
    stage.view->pointerDown(PointerButton::Primary, c.x, c.y, hit(world));
  }
  void moveTo(Point world) {
    const Point c = stage.view->worldToClient(world);
    stage.view->pointerMove(c.x, c.y);
  }
  void release(Point world) {
    const Point c = stage.view->worldToClient(world);
    stage.view->pointerUp(c.x, c.y);
  }
};

TEST(StageHitTest, FindsBodiesMarkersAndNothing) {
  TurnFixture f;
  // The driver's tooth 0 marker sits at (15, 0); its grip reaches 7 pixels beyond its edge.
  const SceneNode* m = f.hit({15, 0});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->role(), StyleRole::Marker);
  EXPECT_EQ(m->dataId(), 1);
  const double q = f.stage.view->pxPerUnit();
  EXPECT_EQ(f.hit({15 + 0.78 + 6 * q, 0})->role(), StyleRole::Marker);
  // Inside the body; inside the bore (even-odd), away from the centre mark's cross and circle,
  // nothing of the wheel is hit.
  const SceneNode* b = f.hit({0, 10});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(objectElement(b)->dataId(), 1);
  EXPECT_EQ(f.hit({1, 1}), nullptr);
  // The mesh partner at (30, 0).
  EXPECT_EQ(objectElement(f.hit({30, 10}))->dataId(), 2);
  // Far away: only the grid rect, which ignores the pointer.
  EXPECT_EQ(f.hit({-18, 18}), nullptr);
  // Hidden marks cannot be grabbed.
  HitOptions o;
  o.q = q;
  o.hidden = kHideMarks;
  const Point c = f.stage.view->worldToClient({15, 0});
  const Point v{f.stage.view->viewBox().x + f.stage.view->viewBox().w / 2 + (c.x - 400) * q,
                f.stage.view->viewBox().y + f.stage.view->viewBox().h / 2 + (c.y - 300) * q};
  const SceneNode* under = hitTest(f.stage.tree.root(), v, o);
  EXPECT_TRUE(under == nullptr || !isToothMarker(*under));
}

TEST(StageActions, ClickSelectsAndClickAgainClears) {
  TurnFixture f;
  f.press({0, 10});
  f.release({0, 10});
  EXPECT_EQ(f.selected, 1);
  f.press({0, 10});
  f.release({0, 10});
  EXPECT_EQ(f.selected, std::nullopt);
  f.press({30, 10});
  f.release({30, 10});
  EXPECT_EQ(f.selected, 2);
  f.press({-18, 18});
  f.release({-18, 18});
  EXPECT_EQ(f.selected, std::nullopt);
}

TEST(StageActions, DraggingAMarkerTurnsTheTrainByHand) {
  TurnFixture f;
  f.press({15, 0});
  EXPECT_EQ(f.stage.view->dragKind(), StageDrag::None);
  ASSERT_TRUE(f.anim.turn.has_value());
  EXPECT_EQ(f.anim.turn->target, (HandRef{1, "body"}));
  f.now = 50;
  f.moveTo({0, 15});
  EXPECT_EQ(f.stage.view->dragKind(), StageDrag::Turning);
  EXPECT_FALSE(f.stage.view->gliding());  // a turn never pans
  EXPECT_NEAR(f.anim.turn->goal.x, 0, 0.01);
  EXPECT_NEAR(f.anim.turn->goal.y, 15, 0.01);
  f.now = 60;
  f.release({0, 15});
  EXPECT_FALSE(f.anim.turn.has_value());
  EXPECT_EQ(f.stage.view->dragKind(), StageDrag::None);

  // While the train turns, the marker is not grabbed and the press pans instead.
  TurnFixture g;
  g.anim.targetSpeed = g.anim.speed = 1;
  g.press({15, 0});
  EXPECT_FALSE(g.anim.turn.has_value());
  g.moveTo({15, 10});
  EXPECT_EQ(g.stage.view->dragKind(), StageDrag::Panning);
  // A press on the body (not on the marker) pans too.
  TurnFixture h;
  h.press({0, 10});
  EXPECT_FALSE(h.anim.turn.has_value());
  h.moveTo({0, 12});
  EXPECT_EQ(h.stage.view->dragKind(), StageDrag::Panning);
}

TEST(StageZoom, BoxesOfTheZoomKinds) {
  Document doc = createDocument();
  const int g2 = *addChildObject(doc, 1, ObjectType::Gear);
  const int g3 = *addChildObject(doc, g2, ObjectType::Gear);
  GeometryCache cache;
  const Solution geo = solveGeometry(doc, cache);
  const Kinematics kin = solveKinematics(doc, geo);
  const auto box = [&](ZoomKind k) { return *zoomBox(k, doc, geo, kin); };
  doc.selectedId.reset();
  // Nothing selected: S and C fit everything.
  const WorldBox all = box(ZoomKind::All);
  for (ZoomKind k : {ZoomKind::Selection, ZoomKind::Connection}) {
    const WorldBox b = box(k);
    EXPECT_DOUBLE_EQ(b.x0, all.x0);
    EXPECT_DOUBLE_EQ(b.x1, all.x1);
  }
  doc.selectedId = g3;
  const ObjectState& s3 = *kin.find(g3);
  const WorldBox sel = box(ZoomKind::Selection);
  EXPECT_NEAR(sel.x0, s3.x - 17, 1e-9);
  EXPECT_NEAR(sel.y1, s3.y + 17, 1e-9);
  const WorldBox con = box(ZoomKind::Connection);
  EXPECT_NEAR(con.x0, std::min(s3.x, kin.find(g2)->x) - 17, 1e-9);
  // The rack's box is its window mapped by its frame.
  const int rack = *addChildObject(doc, 1, ObjectType::Rack);
  const Solution geo2 = solveGeometry(doc, cache);
  const Kinematics kin2 = solveKinematics(doc, geo2);
  const auto rb = objectBox(doc.objects.at(rack), geo2, kin2);
  ASSERT_TRUE(rb.has_value());
  const RackFrame& fr = *kin2.find(rack)->rack;
  const RackGeometry& rg = *geo2.find(rack)->rack;
  const Point corner = fr.O + fr.ex * fr.window.x0 + fr.ey * rg.ha;
  EXPECT_LE(rb->x0, corner.x + 1e-9);
  EXPECT_GE(rb->x1, corner.x - 1e-9);
  EXPECT_LE(rb->y0, corner.y + 1e-9);
  EXPECT_GE(rb->y1, corner.y - 1e-9);
  // A chain set on the driver's axle, pointing up: wheel A's tip circle (Ø 40.1297) about
  // the driver, wheel B's (Ø 27.9549) plus 2 mm about its centre 72.7722 mm above.
  const int chain = *addChildObject(doc, 1, ObjectType::Chain);
  setConnection(doc, chain, Connection::Axle);
  doc.objects.at(chain).angle = kPi / 2;
  const Solution geo3 = solveGeometry(doc, cache);
  const Kinematics kin3 = solveKinematics(doc, geo3);
  const auto cb = objectBox(doc.objects.at(chain), geo3, kin3);
  ASSERT_TRUE(cb.has_value());
  EXPECT_NEAR(cb->x0, -40.1297 / 2, 5e-5);
  EXPECT_NEAR(cb->y0, -40.1297 / 2, 5e-5);
  EXPECT_NEAR(cb->y1, 72.7722 + 27.9549 / 2 + 2, 5e-5);
  // A planetary set's box is its ring's rim (40.991 for the default set) about its centre.
  const int set = *addChildObject(doc, 1, ObjectType::Planetary);
  setConnection(doc, set, Connection::Axle);
  const Solution geo4 = solveGeometry(doc, cache);
  const Kinematics kin4 = solveKinematics(doc, geo4);
  const auto pb = objectBox(doc.objects.at(set), geo4, kin4);
  ASSERT_TRUE(pb.has_value());
  EXPECT_NEAR(pb->x0, kin4.find(set)->x - 40.991, 5e-4);
  EXPECT_NEAR(pb->y1, kin4.find(set)->y + 40.991, 5e-4);
  // A locked stage ignores zoom commands.
  Stage s;
  s.view->setLocked(true);
  const ViewBox before = s.view->viewBox();
  zoomStage(*s.view, ZoomKind::All, doc, geo2, kin2, false);
  EXPECT_EQ(s.view->viewBox(), before);
  EXPECT_EQ(parseZoomKind("100%"), ZoomKind::Actual);
  EXPECT_EQ(parseZoomKind("most"), std::nullopt);
}

TEST(StageZoom, RevealShowsTheObjectWholeBesideTheViewAndClearOfTheInfoBox) {
  // A 1000 px stage showing x 0–100, y 0–50 (0.1 mm per pixel); the info box covers its
  // right 300 px, so x 70–100 is covered.
  const WorldBox seen{0, 0, 100, 50};
  const auto clearPart = [](const WorldBox& view, double covered) {
    return WorldBox{view.x0, view.y0, view.x0 + (view.x1 - view.x0) * (1 - covered / 1000),
                    view.y1};
  };
  const auto within = [](const WorldBox& in, const WorldBox& out) {
    return in.x0 >= out.x0 - 1e-9 && in.y0 >= out.y0 - 1e-9 && in.x1 <= out.x1 + 1e-9 &&
           in.y1 <= out.y1 + 1e-9;
  };
  struct Case {
    const char* what;
    WorldBox object;
    double covered;
    bool moves;
  };
  const Case cases[] = {
      {"in clear view", {10, 10, 30, 30}, 300, false},
      {"in view, no box", {75, 10, 95, 30}, 0, false},
      {"in view but under the box", {75, 10, 95, 30}, 300, true},
      {"off to the left", {-40, 10, -20, 30}, 0, true},
      {"below and much larger", {20, -400, 420, 0}, 300, true},
  };
  for (const Case& c : cases) {
    const std::optional<WorldBox> target = revealBox(seen, 1000, c.covered, c.object);
    ASSERT_EQ(target.has_value(), c.moves) << c.what;
    if (!target) continue;
    const WorldBox clear = clearPart(*target, c.covered);
    EXPECT_TRUE(within(c.object, clear)) << c.what;
    EXPECT_TRUE(within(clearPart(seen, c.covered), clear)) << c.what;  // what was clear stays
    EXPECT_NEAR((target->y1 - target->y0) / (target->x1 - target->x0), 0.5, 1e-12) << c.what;
  }
  // A degenerate stage moves nothing.
  EXPECT_FALSE(revealBox(seen, 0, 0, {-40, 10, -20, 30}).has_value());
}

TEST(StageZoom, RevealFollowsNewObjectsAndTheSelectionGrowingNotOtherEdits) {
  Document doc = createDocument();
  GeometryCache cache;
  RevealWatch watch;
  const auto change = [&] {
    const Solution geo = solveGeometry(doc, cache);
    const Kinematics kin = solveKinematics(doc, geo);
    return watch.afterChange(doc, geo, kin);
  };
  EXPECT_FALSE(change().has_value());  // the first look only notes the document
  const int g2 = *addChildObject(doc, 1, ObjectType::Gear);
  const std::optional<WorldBox> added = change();
  ASSERT_TRUE(added.has_value());
  {
    const Solution geo = solveGeometry(doc, cache);
    const Kinematics kin = solveKinematics(doc, geo);
    EXPECT_NEAR((added->x0 + added->x1) / 2, kin.find(g2)->x, 1e-9);  // the new gear's tips
    EXPECT_NEAR(added->x1 - added->x0, 2 * geo.find(g2)->ra, 1e-9);
  }
  // Moving the selected gear round its parent keeps its size: nothing to reveal.
  doc.objects.at(g2).angle += 1;
  EXPECT_FALSE(change().has_value());
  // More teeth make it larger: its new box.
  doc.objects.at(g2).gear().N = 36;
  const std::optional<WorldBox> grown = change();
  ASSERT_TRUE(grown.has_value());
  EXPECT_GT(grown->x1 - grown->x0, added->x1 - added->x0);
  // Fewer teeth, or another object selected, reveal nothing.
  doc.objects.at(g2).gear().N = 20;
  EXPECT_FALSE(change().has_value());
  doc.selectedId = 1;
  EXPECT_FALSE(change().has_value());
}

TEST(StageView, ExtremeZoomsAndCoordinatesStayFiniteAndEnd) {
  Stage s;
  // Scales beyond the bounds are clamped, not obeyed.
  s.view->setScale(1e-12, false);
  EXPECT_NEAR(s.view->pxPerUnit(), kMinMmPerPx, 1e-18);
  s.view->setScale(1e12, false);
  EXPECT_NEAR(s.view->pxPerUnit(), kMaxMmPerPx, 1e-3);
  s.view->setScale(NAN, false);
  EXPECT_NEAR(s.view->pxPerUnit(), kMaxMmPerPx, 1e-3);
  for (double q : {1e-6, 1e6}) {
    s.view->setScale(q, false);
    EXPECT_NEAR(s.view->pxPerUnit(), q, q * 1e-9);
    const GridSpacing g = s.view->grid();
    EXPECT_TRUE(std::isfinite(g.major) && g.major > 0);
    EXPECT_FALSE(s.view->scale().empty());
  }
  // Huge and non-finite boxes: the centre is kept within reach, the view stays finite.
  s.view->setView({1e300, 1e300, 1e300 + 1e290, 1e300 + 1e290}, false);
  const ViewBox b = s.view->viewBox();
  for (double v : {b.x, b.y, b.w, b.h}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_LE(std::fabs(b.x + b.w / 2), kMaxCoordinate * 1.0000001);
  s.view->setView({NAN, 0, 1, 1}, false);
  EXPECT_EQ(s.view->viewBox(), b);
  // A glide far from the origin at the finest zoom ends although doubles there cannot
  // resolve a hundredth of a pixel.
  s.view->setView({1e11, 1e11, 1e11 + 1, 1e11 + 1}, false);
  s.view->setScale(1e-6, false);
  s.view->step(0);
  s.view->pointerDown(PointerButton::Middle, 100, 100, nullptr);
  s.view->pointerMove(400, 300);
  s.view->pointerUp(400, 300);
  int frames = 0;
  for (; frames < 10000 && s.view->gliding(); ++frames) s.view->step(16.7 * (frames + 1));
  EXPECT_LT(frames, 10000);
  // Wheel events of any size leave a finite view within the wheel's limits.
  for (double d : {1e308, -1e308, 1e6, -1e6}) {
    s.view->wheel(d, true, 5, 5);
    const ViewBox w = s.view->viewBox();
    EXPECT_TRUE(std::isfinite(w.w) && w.w > 0) << d;
  }
  s.view->wheel(NAN, false, 5, 5);
  EXPECT_TRUE(std::isfinite(s.view->viewBox().w));
}

}  // namespace
}  // namespace cw
