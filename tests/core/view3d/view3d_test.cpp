// The 3D view over a recording backend: what it uploads, what each frame draws, where the
// camera goes, what a click selects and how a marker turns the train.
#include "core/view3d/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../app/app_fixtures.h"
#include "core/io/part_solid.h"

namespace cw {
namespace {

using testing::StoreBench;

// Remembers what it was given and draws nothing.
class RecordingBackend final : public RenderBackend {
 public:
  // The tests compare these counts before and after an action, to tell work done again from work
  // reused.
  int meshUploads = 0;
  int decorUploads = 0;
  int meshDisposals = 0;
  int decorDisposals = 0;
  int frames = 0;
  RenderFrame last;
  std::map<std::uint32_t, std::size_t> triangles;  // per mesh handle

  MeshHandle upload(const SolidMesh& mesh) override {
    ++meshUploads;
    // Recorded under the number that the next line hands out, so the increment has to come after
    // this.
    triangles[next_] = mesh.triangles.size();
    return {next_++};
  }
  DecorHandle uploadDecor(const DecorGeometry&) override {
    ++decorUploads;
    return {next_++};
  }
  void dispose(MeshHandle) override { ++meshDisposals; }
  void dispose(DecorHandle) override { ++decorDisposals; }
  FrameSize render(const RenderFrame& frame) override {
    ++frames;
    // Keeps a copy, so a test can look at the frame after the call has returned. Each drawn frame
    // replaces it, and a test that needs an earlier one must copy what it wants first.
    last = frame;
    return {};
  }

 private:
  // One counter serves meshes and decorations, so no two uploads share a number, even across the
  // two kinds.
  std::uint32_t next_ = 1;
};

constexpr CanvasSize kViewCanvas{1000, 800};

// A store on the default document with the view attached to it as the desktop does.
struct ViewBench {
  // The order of these members matters. The view is built from the store and so comes after it,
  // and as members are destroyed in reverse, it goes before the backend and the store it refers
  // to.
  StoreBench bench;
  RecordingBackend backend;
  View3d view{bench.store};
  double now = 0;

  // The hooks capture `this`, so a bench must stay where it was built: a copied or moved one would
  // leave the store calling into the old object.
  ViewBench() {
    view.attach(&backend);
    // The canvas gets its size before a test can enter the 3D view, because nothing is fitted on a
    // canvas that is too small.
    view.resize(kViewCanvas);
    bench.store.hooks().view3d.push_back([this](SyncCause) { view.sync(); });
    bench.store.hooks().view3dEnter.push_back([this] { view.enter(); });
    bench.store.attachView3d(&view);
  }
  Store& store() { return bench.store; }
  // The frame belongs to entering: `backend.last` is empty until something has been drawn, and the
  // tests read it straight afterwards.
  void enter3d() {
    store().setViewMode(ViewMode::Solid);
    frame();
  }
  // Advances the bench's own clock, so the time given to the view never depends on the machine. A
  // step of 0 draws again at the same time. The result tells whether the view drew.
  bool frame(double dt = 1.0 / 60) {
    now += dt;
    return view.frame(now, dt);
  }
  // The canvas position of a world point.
  Point screenOf(const Vec3& p) const {
    const Mat4 m = multiply(view.orbit().projection(kViewCanvas.width / kViewCanvas.height),
                            view.orbit().view());
    const Vec3 ndc = transformPoint(m, p);
    return {(ndc[0] + 1) / 2 * kViewCanvas.width, (1 - ndc[1]) / 2 * kViewCanvas.height};
  }
  // Press and release at one point with no move between them, which is what separates a click from
  // a drag.
  void click(Point at) {
    view.pointerDown(at.x, at.y, PointerButton::Primary, false);
    view.pointerUp(at.x, at.y);
  }
};

TEST(View3dTest, TheDefaultDocumentIsFittedLookingDownAtTheGear) {
  ViewBench b;
  b.enter3d();
  const OrbitPose& pose = b.view.orbit().pose();
  EXPECT_DOUBLE_EQ(pose.pitch, 0.95);
  EXPECT_DOUBLE_EQ(pose.yaw, 0);
  // The box of the turned teeth is centred on the gear within a tooth.
  EXPECT_NEAR(pose.target[0], 0, 1);
  EXPECT_NEAR(pose.target[1], 0, 1);
  ASSERT_EQ(b.backend.last.meshes.size(), 1u);
  EXPECT_TRUE(b.backend.last.meshes[0].selected);
  // The 15-tooth module-2 gear's tip circle (r 17) and face fill the height with a margin.
  const auto& bounds = b.view.meshes().size() == 1 ? b.view.parts() : b.view.parts();
  ASSERT_EQ(bounds.size(), 1u);
  // The radius is half the diagonal of the 34 × 34 square around the tip circle, √2312 / 2 ≈
  // 24.04. The thickness term is zero here, so the fitted distance is not expected to match
  // exactly, and the band below allows for that.
  const double expected =
      *b.view.orbit().fitDistance(std::sqrt(34.0 * 34.0 * 2 + 4 * 0.0) / 2, kViewCanvas);
  EXPECT_GT(pose.dist, 0.8 * expected);
  EXPECT_LT(pose.dist, 1.3 * expected);
  EXPECT_EQ(b.backend.meshUploads, 1);
}

TEST(View3dTest, ADoubleClickGlidesToTheFitIn420Milliseconds) {
  ViewBench b;
  b.enter3d();
  const OrbitPose fitted = b.view.orbit().pose();
  OrbitPose away = fitted;
  // Both the target and the distance are moved away, so the glide has to bring back the two of
  // them.
  away.target = {40, -30, 0};
  away.dist = fitted.dist * 3;
  b.view.setPose(away);
  b.frame();
  // A frame on its own must not refit; otherwise the user's own view would be lost at the next
  // redraw.
  EXPECT_DOUBLE_EQ(b.view.orbit().pose().dist, away.dist);

  b.view.doubleClick();
  b.frame(0);  // the glide starts at this frame's time
  const double start = b.now;
  // The clock is set by hand from here on, so the frames fall exactly on half and full time of the
  // glide.
  b.now = start + 0.21;
  b.view.frame(b.now, 0.21);
  const double halfway = b.view.orbit().pose().dist;
  EXPECT_LT(halfway, away.dist);
  EXPECT_GT(halfway, fitted.dist);
  // At half time the easing is 1 − 0.5³ = 0.875. From three times the fitted distance that leaves
  // 3 − 2 · 0.875 = 1.25 times.
  EXPECT_NEAR(halfway, away.dist + (fitted.dist - away.dist) * fitEasing(0.5), 1e-6);
  b.now = start + 0.42;
  b.view.frame(b.now, 0.21);
  EXPECT_NEAR(b.view.orbit().pose().dist, fitted.dist, 1e-9);
  EXPECT_NEAR(b.view.orbit().pose().target[0], fitted.target[0], 1e-9);
  EXPECT_FALSE(b.view.orbit().gliding());
}

TEST(View3dTest, AnotherShaftLineSwitchesTheLayerAndRefitsTheSameOneDoesNot) {
  ViewBench b;
  b.store().addChild(ObjectType::Gear);  // gear 2 meshes with gear 1: layer 0
  b.store().edit("add", [](Document& d) {
    // The object goes into the document directly, not through `addChild`, so its number, its
    // parent and the next free number all have to be set here by hand.
    TrainObject axle = createObject(ObjectType::Gear, 3);
    axle.parentId = 2;
    axle.connection = Connection::Axle;
    axle.gear().N = 40;
    d.objects.emplace(3, axle);
    d.nextId = 4;
  });
  // Gear 1 is selected before entering, so the view opens on layer 0 whatever the edits above left
  // selected.
  b.store().select(1);
  b.enter3d();
  EXPECT_EQ(b.view.level(), 0);
  // Three gears exist but two are drawn: the one on layer 1 is left out.
  EXPECT_EQ(b.backend.last.meshes.size(), 2u);
  // 60 frames are one second, well past the 0.42 s of a glide, so the pose kept below is at rest.
  for (int i = 0; i < 60; ++i) b.frame();
  const OrbitPose layer0 = b.view.orbit().pose();

  b.store().select(2);  // the same layer
  for (int i = 0; i < 60; ++i) b.frame();
  EXPECT_EQ(b.view.level(), 0);
  // Compared exactly, as the camera should not be touched at all. A refit that happened to land
  // close by would be a failure too.
  EXPECT_EQ(b.view.orbit().pose().dist, layer0.dist);
  EXPECT_EQ(b.view.orbit().pose().target, layer0.target);

  b.store().select(3);  // on gear 2's axle: layer 1
  b.frame();
  EXPECT_EQ(b.view.level(), 1);
  // One frame after the switch just 1/60 s has passed, so the refit must still be under way and
  // not have jumped.
  EXPECT_TRUE(b.view.orbit().gliding());
  for (int i = 0; i < 60; ++i) b.frame();
  ASSERT_EQ(b.backend.last.meshes.size(), 1u);
  const ObjectState* st = b.store().kin().find(3);
  ASSERT_NE(st, nullptr);
  EXPECT_NEAR(b.view.orbit().pose().target[0], st->x, 1e-6);
  EXPECT_NEAR(b.view.orbit().pose().target[1], st->y, 1e-6);
  EXPECT_NE(b.view.orbit().pose().dist, layer0.dist);
}

TEST(View3dTest, AClickSelectsThePartUnderThePointerAndEmptySpaceClearsIt) {
  ViewBench b;
  b.store().addChild(ObjectType::Gear);  // selects gear 2
  b.enter3d();
  const ObjectState* g1 = b.store().kin().find(1);
  ASSERT_NE(g1, nullptr);
  // Gear 2 is selected at this point, so picking gear 1 shows as a change. The point lies on the
  // axis at z = 0, and the ray towards it passes through the gear.
  b.click(b.screenOf({g1->x, g1->y, 0}));
  EXPECT_EQ(b.store().doc().selectedId, std::optional<int>(1));
  b.click({2, 2});  // a corner, far from both gears
  EXPECT_EQ(b.store().doc().selectedId, std::nullopt);
  // A drag is not a click.
  const Point at = b.screenOf({g1->x, g1->y, 0});
  b.view.pointerDown(at.x, at.y, PointerButton::Primary, false);
  b.view.pointerMove(at.x + 40, at.y);
  b.view.pointerUp(at.x + 40, at.y);
  EXPECT_EQ(b.store().doc().selectedId, std::nullopt);
}

TEST(View3dTest, AHelicalGearsMarkerAndLabelSitOnItsTopFaceTurnedByTheTwist) {
  ViewBench b;
  b.store().edit("helix", [](Document& d) {
    GearRecord& g = d.objects.at(1).gear();
    g.helix.form = HelixForm::Helical;
    g.helix.angle = degrees(30);
    g.thickness = 12;
  });
  b.enter3d();
  ASSERT_EQ(b.view.parts().size(), 1u);
  const ViewPart& part = b.view.parts()[0];
  const GearGeometry& g = *b.store().geo().find(1)->gear;
  // A helix of angle β on the reference radius r turns by tan β / r per mm of height.
  const double twist = std::tan(degrees(30)) / g.r * 6;
  const SolidMesh mesh = partSolid(part.part, 0.05);
  // The size alone is compared, because the sign depends on the hand of the helix. The signed
  // twist is used further down.
  EXPECT_NEAR(std::fabs(mesh.twistAt(6)), twist, 1e-9);
  int spun = 0, still = 0;
  for (const DecorItem& d : b.backend.last.decorations) {
    // The matrices are stored column by column, so entry 14 is the shift along z, and entries 0
    // and 1 hold the cosine and sine of a turn about z.
    EXPECT_DOUBLE_EQ(d.model[14], 6);  // the top face
    const double angle = std::atan2(d.model[1], d.model[0]);
    if (std::fabs(angle) < 1e-12) {
      ++still;
    } else {
      // `atan2` gives an angle within half a turn either way, so the expected sum has to be
      // wrapped before the two can be compared.
      EXPECT_NEAR(angle, wrapAngle(part.part.pose.rot + mesh.twistAt(6)), 1e-9);
      ++spun;
    }
  }
  EXPECT_EQ(spun, 2);   // the marker and the label
  EXPECT_GE(still, 2);  // guides and the centre mark
}

TEST(View3dTest, TurningTheTrainMovesPartsWithoutBuildingOrUploadingAgain) {
  ViewBench b;
  b.store().addChild(ObjectType::Gear);
  b.enter3d();
  const int builds = b.view.meshes().builds();
  const int uploads = b.backend.meshUploads;
  const int decors = b.backend.decorUploads;
  // A copy, because each new frame overwrites `last`.
  const Mat4 before = b.backend.last.meshes[0].model;
  b.store().togglePlay();
  for (int i = 0; i < 30; ++i) {
    // The train is advanced before the frame, so each drawn frame shows the angles of its own
    // step.
    b.store().stepAnimation(1.0 / 60, b.now);
    b.frame();
  }
  // The model matrix has to change while the counts below stay the same: turning is a matter of
  // placing the same mesh anew.
  EXPECT_NE(b.backend.last.meshes[0].model, before);
  EXPECT_EQ(b.view.meshes().builds(), builds);
  EXPECT_EQ(b.backend.meshUploads, uploads);
  EXPECT_EQ(b.backend.decorUploads, decors);
}

TEST(View3dTest, ShapesUnusedFor120FramesAreDisposedOf) {
  ViewBench b;
  b.enter3d();
  // A new tooth count calls for a new shape. The mesh for the old count is not drawn again from
  // here on, and its count of unused frames begins.
  b.store().edit("f:1:N", [](Document& d) { d.objects.at(1).gear().N = 31; });
  // 200 frames leave a wide margin over the limit of 120, so the result does not hang on which
  // frame the counting starts with.
  for (int i = 0; i < 200; ++i) b.frame();
  EXPECT_EQ(b.view.meshes().size(), 1u);
  // Exactly one: the old mesh goes once and not again on each later frame, and the one in use
  // stays.
  EXPECT_EQ(b.backend.meshDisposals, 1);
  EXPECT_GT(b.backend.decorDisposals, 0);
}

TEST(View3dTest, ATinyCanvasDrawsAndFitsNothing) {
  ViewBench b;
  // Made tiny before the mode changes, so entering the 3D view already meets a canvas it cannot
  // fit to.
  b.view.resize({1, 1});
  b.store().setViewMode(ViewMode::Solid);
  const OrbitPose before = b.view.orbit().pose();
  EXPECT_FALSE(b.frame());
  EXPECT_EQ(b.backend.frames, 0);
  b.view.wheel(100, false);
  EXPECT_EQ(b.view.orbit().pose().dist, before.dist);
  // The same view must recover once it has a real size; the time spent at one pixel may leave no
  // broken distance behind.
  b.view.resize(kViewCanvas);
  EXPECT_TRUE(b.frame());
  EXPECT_TRUE(std::isfinite(b.view.orbit().pose().dist));
}

TEST(View3dTest, WithoutABackendTheViewIsUnavailableAndDrawsNothing) {
  StoreBench bench;
  // No backend is attached, and the canvas below is large enough, so the missing backend is the
  // one reason left for not drawing.
  View3d view{bench.store};
  view.resize(kViewCanvas);
  EXPECT_FALSE(view.available());
  EXPECT_FALSE(view.frame(1, 0.016));
}

TEST(View3dTest, ChainSetsShowTheirLinksAndBeltSetsTheirBentBelt) {
  for (const ObjectType type : {ObjectType::Chain, ObjectType::Belt}) {
    SCOPED_TRACE(typeName(type));
    ViewBench b;
    b.store().changeType(type);
    b.enter3d();
    const ObjectGeometry* g = b.store().geo().find(1);
    ASSERT_NE(g, nullptr);
    int links = 0, belts = 0, wheels = 0;
    for (const ViewPart& p : b.view.parts()) {
      links += p.part.link ? 1 : 0;
      belts += p.part.belt ? 1 : 0;
      // A wheel may be held as a sprocket or as a plain solid. Either way it counts once, so a
      // chain set and a belt set both come to two.
      wheels += (p.part.sprocket || p.part.solid) ? 1 : 0;
    }
    EXPECT_EQ(wheels, 2);
    if (type == ObjectType::Chain) {
      EXPECT_EQ(links, g->chain->count);
      EXPECT_EQ(belts, 0);
      // Only the two kinds of link are built, however many there are.
      EXPECT_EQ(b.view.meshes().builds(), 4);
    } else {
      EXPECT_EQ(belts, 1);
      int bent = 0;
      for (const MeshItem& m : b.backend.last.meshes)
        if (m.bend) {
          ++bent;
          EXPECT_TRUE(m.colour.has_value());
        }
      EXPECT_EQ(bent, 1);
    }
  }
}

TEST(View3dTest, TheLineOfActionIsDrawnOverEverythingOnTheLowerTopFace) {
  ViewBench b;
  b.store().addChild(ObjectType::Gear);
  // Gear 2 becomes the thinner of the pair. Its top face lies at half its thickness, 4 / 2 = 2,
  // and that is the height expected below.
  b.store().edit("t", [](Document& d) { d.objects.at(2).gear().thickness = 4; });
  b.store().editView([](ViewSettings& v) { v.lineOfAction = true; });
  b.enter3d();
  int onTop = 0;
  for (const DecorItem& d : b.backend.last.decorations)
    if (d.onTop) {
      ++onTop;
      EXPECT_DOUBLE_EQ(d.model[14], 2);  // gear 2's top face, below gear 1's
      EXPECT_EQ(d.colour, solidColours(b.store().doc().settings.view.theme).accent);
    }
  EXPECT_GE(onTop, 2);  // the line and at least one contact
  b.store().editView([](ViewSettings& v) { v.lineOfAction = false; });
  // `last` still holds the frame with the line, so a new one has to be drawn before looking for
  // its absence.
  b.frame();
  for (const DecorItem& d : b.backend.last.decorations) EXPECT_FALSE(d.onTop);
}

TEST(View3dTest, ARestoredViewIsKeptAndAnAbsurdOneOpensFitted) {
  ViewBench b;
  b.store().setViewMode(ViewMode::Solid);
  // Set after entering but before the first frame, which must then keep the distance of 321 and
  // not fit over it. The true asks for perspective, seen below as `ortho` being false.
  b.view.setCamera(OrbitView{{5, 6, 0}, 0.3, 0.4, 321}, true);
  b.frame();
  EXPECT_DOUBLE_EQ(b.view.orbit().pose().dist, 321);
  EXPECT_FALSE(b.view.orbit().pose().ortho);

  ViewBench c;
  c.store().setViewMode(ViewMode::Solid);
  // The NaN target and the distance are each enough to have the view refused, and the pitch is
  // past its limit as well.
  c.view.setCamera(OrbitView{{NAN, 0, 0}, 0, 10, 1e308}, false);
  c.frame();
  const OrbitPose& pose = c.view.orbit().pose();
  // The bound of 1e4 lies well under the camera's largest distance of 100000, so a distance that
  // was merely cut to the limit would fail. A real fit to the gear is needed.
  EXPECT_TRUE(std::isfinite(pose.dist) && pose.dist < 1e4);
  EXPECT_NEAR(pose.target[0], 0, 1);
}

TEST(View3dTest, DraggingTheToothMarkerTurnsTheTrain) {
  ViewBench b;
  // The marker is a handle only while the train is at rest.
  b.store().freeze();
  ASSERT_TRUE(b.store().isStopped());
  b.enter3d();
  ASSERT_EQ(b.view.parts().size(), 1u);
  const ViewPart& part = b.view.parts()[0];
  const DecorMarker& m = part.part.decor->marker;
  const double z = topFaceZ(part.part);
  // The marker is given in the part's own coordinates. The part's model matrix adds its turn and
  // place before the point is projected onto the canvas.
  const Point at = b.screenOf(transformPoint(part.model, {m.x, m.y, z}));
  // A move with no button held. The cursor shows that the marker is found under the pointer before
  // it is pressed.
  b.view.pointerMove(at.x, at.y);
  EXPECT_EQ(b.view.cursor(), View3dCursor::Handle);
  const double before = b.store().animation().thetas.at(0);
  b.view.pointerDown(at.x, at.y, PointerButton::Primary, false);
  EXPECT_EQ(b.view.cursor(), View3dCursor::Turning);
  // A quarter turn about the gear's centre, on its top face.
  const double r = std::hypot(m.x, m.y);
  // The marker's present direction is its angle on the part plus the part's rotation, and a
  // quarter turn is added to that. The circle is taken about the origin, where this gear stands.
  const double a = std::atan2(m.y, m.x) + part.part.pose.rot + kPi / 2;
  const Point to = b.screenOf({r * std::cos(a), r * std::sin(a), z});
  b.view.pointerMove(to.x, to.y);
  b.view.pointerUp(to.x, to.y);
  EXPECT_EQ(b.view.cursor(), View3dCursor::Default);
  // Wrapped, so the comparison holds even if the stored angle passed a full turn. The train must
  // turn by as much as the pointer did about the gear, not by the pixels it covered.
  EXPECT_NEAR(wrapAngle(b.store().animation().thetas.at(0) - before), kPi / 2, 1e-6);
}

}  // namespace
}  // namespace cw
