// The desktop window end to end: size, reveal, the default document painted, a click that
// selects, a gear added through the store, and a frame loop that sleeps when nothing moves.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "core/model/document_json.h"
#include "core/platform/manual_platform.h"
#include "desktop/info_box.h"
#include "desktop/panel_view.h"
#include "desktop/stage_widget.h"
#include "desktop/status_band.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

int driverId(const Store& store) {
  for (const auto& [id, object] : store.doc().objects)
    if (!object.parentId) return id;
  return 0;
}

class WindowTest : public DesktopFixture {};

TEST_F(WindowTest, OpensAtItsSizeAndRevealsOnlyWhenReady) {
  MainWindow& w = app->window();
  EXPECT_EQ(w.size(), QSize(1280, 820));
  EXPECT_EQ(w.minimumSize(), QSize(800, 600));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_FALSE(w.revealed());
  EXPECT_FALSE(w.panelArea().isVisible());
  EXPECT_EQ(w.panelArea().width(), 368);
  // Before start-up the stage shows only its background: one colour everywhere.
  const QImage blank = w.stage().render();
  EXPECT_EQ(blank.pixel(10, 10), blank.pixel(blank.width() / 2, blank.height() / 2));

  app->start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return app->app().revealed(); }, 3000));
  EXPECT_TRUE(w.revealed());
  EXPECT_TRUE(w.panelArea().isVisible());
  EXPECT_EQ(w.stage().geometry().left(), 368);
  EXPECT_EQ(w.stage().size(), QSize(1280 - 368, 820));
}

TEST_F(WindowTest, PaintsTheDefaultDocumentAndAClickSelectsTheDriver) {
  startApp();
  Store& store = app->store();
  const int id = driverId(store);
  ASSERT_NE(id, 0);
  const ObjectState& state = store.kin().states.at(id);
  const ObjectGeometry& geometry = store.geo().objects.at(id);
  const double q = app->stageBinding().view().pxPerUnit();
  const QPointF centre = pixelOf({state.x, state.y});

  // The tooth outlines are drawn in the ring between root and tip circles, nearly white;
  // well outside the tip circle nothing is.
  const QImage image = app->stage().render();
  const int teethPixels =
      outlinePixelsInRing(image, centre, geometry.rf / q - 1, geometry.ra / q + 1);
  EXPECT_GT(teethPixels, 200);
  EXPECT_EQ(outlinePixelsInRing(image, centre, geometry.ra / q + 4, geometry.ra / q + 40), 0);

  // A point of the body half-way between the bore and the root circle, opposite tooth 0.
  const QPoint inBody = pixelOf({state.x - 0.93 * geometry.rf, state.y});
  const int doubleClickMs = QApplication::doubleClickInterval();
  store.select(std::nullopt);  // the default document starts with its driver selected
  const QRgb before = app->stage().render().pixel(inBody);
  QTest::mouseClick(&app->stage(), Qt::LeftButton, {}, inBody);
  EXPECT_EQ(store.doc().selectedId, std::optional<int>(id));
  const QRgb after = app->stage().render().pixel(inBody);
  // Blueprint: the body's fill matches the screen; the selection's is lighter.
  EXPECT_GT(qBlue(after), qBlue(before) + 10);
  EXPECT_GT(qRed(after), qRed(before) + 25);

  // A second click on the selection clears it (later than a double click would be).
  spin(doubleClickMs + 50);
  QTest::mouseClick(&app->stage(), Qt::LeftButton, {}, inBody);
  EXPECT_FALSE(store.doc().selectedId);
}

TEST_F(WindowTest, AGearAddedThroughTheStoreIsPaintedAsASecondWheel) {
  startApp();
  Store& store = app->store();
  const int driver = driverId(store);
  store.select(driver);
  store.addChild(ObjectType::Gear);
  ASSERT_EQ(store.doc().objects.size(), 2u);
  int child = 0;
  for (const auto& [id, object] : store.doc().objects)
    if (id != driver) child = id;
  app->stageBinding().fitAll();
  const double q = app->stageBinding().view().pxPerUnit();
  const ObjectState& a = store.kin().states.at(driver);
  const ObjectState& b = store.kin().states.at(child);
  const double rf = store.geo().objects.at(child).rf, ra = store.geo().objects.at(child).ra;
  const QPointF ca = pixelOf({a.x, a.y}), cb = pixelOf({b.x, b.y});
  // The child's far half (away from the driver) holds only its own outline.
  const QPointF away = cb - ca;

  const QImage two = app->stage().render();
  EXPECT_GT(outlinePixelsInRing(two, cb, rf / q - 1, ra / q + 1, away), 100);
  EXPECT_GT(outlinePixelsInRing(two, ca, store.geo().objects.at(driver).rf / q - 1,
                                store.geo().objects.at(driver).ra / q + 1, -away),
            100);

  // Undo with the same view: that region is empty; redo brings the wheel back.
  store.undo();
  ASSERT_EQ(store.doc().objects.size(), 1u);
  EXPECT_EQ(outlinePixelsInRing(app->stage().render(), cb, rf / q - 1, ra / q + 1, away), 0);
  store.redo();
  EXPECT_GT(outlinePixelsInRing(app->stage().render(), cb, rf / q - 1, ra / q + 1, away), 100);
}

TEST_F(WindowTest, TheStageGlidesOutToShowANewObjectOutsideTheView) {
  startApp();
  Store& store = app->store();
  StageView& view = app->stageBinding().view();
  auto inView = [&](int id) {
    const ObjectState& st = store.kin().states.at(id);
    const double r = store.geo().objects.at(id).ra;
    const WorldBox seen = view.visibleWorld();
    return st.x - r >= seen.x0 && st.x + r <= seen.x1 && st.y - r >= seen.y0 && st.y + r <= seen.y1;
  };
  // Add gears in a row until one lands outside the fitted view, as at the default zoom.
  store.select(driverId(store));
  int added = 0;
  bool outside = false;
  for (int i = 0; i < 6 && !outside; ++i) {
    const WorldBox before = view.visibleWorld();
    store.addChild(ObjectType::Gear);
    added = store.doc().nextId - 1;
    const ObjectState& st = store.kin().states.at(added);
    const double r = store.geo().objects.at(added).ra;
    outside = st.x + r > before.x1 || st.x - r < before.x0 || st.y + r > before.y1 ||
              st.y - r < before.y0;
  }
  ASSERT_TRUE(outside) << "every new gear fitted the view";
  EXPECT_TRUE(view.animating() || view.gliding());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.animating() && !view.gliding(); }, 3000));
  EXPECT_TRUE(inView(added));
  EXPECT_TRUE(inView(driverId(store)));

  // With the info box open, a gear grown to 150 teeth comes into view whole and left of the box.
  app->setInfoShown(true);
  ASSERT_TRUE(app->infoBox().isVisible());
  store.edit("N", [&](Document& d) { d.objects.at(added).gear().N = 150; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.animating() && !view.gliding(); }, 3000));
  ASSERT_TRUE(inView(added));
  const ObjectState& st = store.kin().states.at(added);
  const double r = store.geo().objects.at(added).ra;
  const double rightPx = view.worldToClient({st.x + r, st.y}).x;
  EXPECT_LE(rightPx, app->infoBox().geometry().left() + 1.0);
}

using ManualClockWindowTest = ManualClockFixture;

TEST_F(ManualClockWindowTest, FramesRunWhileTheTrainTurnsAndStopWhenEverythingIsStill) {
  Store& store = app->store();
  ASSERT_FALSE(store.isStopped());  // the default document turns
  // One frame per display period while the train turns.
  const long long start = app->frames().frames();
  advance(20 * FrameLoop::kPeriodMs);
  EXPECT_EQ(app->frames().frames() - start, 20);
  EXPECT_TRUE(app->frames().scheduled());

  store.togglePlay();
  for (int i = 0; i < 1000 && (!store.isStopped() || app->frames().scheduled()); ++i)
    advance(FrameLoop::kPeriodMs);
  ASSERT_TRUE(store.isStopped());
  ASSERT_FALSE(app->frames().scheduled());
  // At rest the loop sleeps: a busy loop would run about 60 frames a second.
  const long long still = app->frames().frames();
  advance(3000);
  EXPECT_EQ(app->frames().frames(), still);

  // Input wakes the loop for one frame.
  QTest::mouseMove(&app->stage(), QPoint(20, 20));
  advance(5 * FrameLoop::kPeriodMs);
  EXPECT_EQ(app->frames().frames(), still + 1);
  EXPECT_FALSE(app->frames().scheduled());
}

TEST_F(ManualClockWindowTest, OnlyAChangedSceneIsDrawnAgainWhenTheStageIsPainted) {
  Store& store = app->store();
  store.togglePlay();
  for (int i = 0; i < 1000 && (!store.isStopped() || app->frames().scheduled()); ++i)
    advance(FrameLoop::kPeriodMs);
  ASSERT_TRUE(store.isStopped());
  QTest::qWait(50);
  StageWidget& stage = app->stage();
  const StrokeTextRow& row = app->statusBand().status();
  const std::size_t drawn = stage.scenesDrawn();
  const int rowPaints = row.paints();
  // The status rows lie over the stage: painting them paints the stage under them.
  app->statusBand().setStatus({"#1 20T 1 REV"}, "DRAG: PAN");
  QTest::qWait(50);
  ASSERT_GT(row.paints(), rowPaints);
  EXPECT_EQ(stage.scenesDrawn(), drawn);

  // A selection changes the scene: it is drawn again, and what the window shows is it.
  store.select(std::nullopt);
  advance(FrameLoop::kPeriodMs);
  QTest::qWait(50);
  EXPECT_GT(stage.scenesDrawn(), drawn);
  const int driver = driverId(store);
  const ObjectState& state = store.kin().states.at(driver);
  const Point body = app->stageBinding().view().worldToClient(
      {state.x - 0.93 * store.geo().objects.at(driver).rf, state.y});
  const QPoint inBody(static_cast<int>(std::lround(body.x)), static_cast<int>(std::lround(body.y)));
  EXPECT_EQ(stage.grab().toImage().pixel(inBody), stage.render().pixel(inBody));

  // The pointer moving over the empty grid hovers nothing new; moving onto the wheel does.
  QTest::mouseMove(&stage, QPoint(10, 10));
  QTest::qWait(50);
  const std::size_t still = stage.scenesDrawn();
  QTest::mouseMove(&stage, QPoint(14, 12));
  QTest::qWait(50);
  EXPECT_EQ(stage.scenesDrawn(), still);
  QTest::mouseMove(&stage, inBody);
  QTest::qWait(50);
  EXPECT_EQ(stage.hoveredId(), std::optional<int>(driver));
  EXPECT_GT(stage.scenesDrawn(), still);
}

TEST_F(WindowTest, TheWheelZoomsAboutThePointer) {
  startApp();
  StageView& view = app->stageBinding().view();
  const double q0 = view.pxPerUnit();
  const QPoint at(200, 300);
  const Point worldBefore = view.clientToWorld(at.x(), at.y());
  QWheelEvent wheel(QPointF(at), app->stage().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&app->stage(), &wheel);
  EXPECT_LT(view.pxPerUnit(), q0);  // wheel away from the user zooms in
  const Point worldAfter = view.clientToWorld(at.x(), at.y());
  EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-6 * std::max(1.0, std::abs(worldBefore.x)));
  EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-6 * std::max(1.0, std::abs(worldBefore.y)));
}

TEST_F(WindowTest, ClosingStoresTheDesignAndViewAndTheNextStartShowsThemAgain) {
  startApp();
  Store& store = app->store();
  store.addChild(ObjectType::Gear);
  // A wheel step away from the centre: the view is no longer the one the start fitted.
  StageWidget& stage = app->stage();
  QWheelEvent wheel(QPointF(100, 120), stage.mapToGlobal(QPointF(100, 120)), QPoint(),
                    QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&stage, &wheel);
  spin(50);
  const std::optional<ViewState> view = store.currentViewState();
  ASSERT_TRUE(view);
  // The stored view is compared on its own below.
  auto designOf = [](const Document& doc) {
    Json json = documentToJson(doc);
    json.erase("view");
    return json.dump();
  };
  const std::string design = designOf(store.doc());

  // Closing stores at once: the 400 ms autosave has no time to run.
  app->window().close();
  app.reset();
  app = std::make_unique<DesktopApp>(platform->platform());
  startApp();
  EXPECT_EQ(designOf(app->store().doc()), design);
  const std::optional<ViewState> restored = app->store().currentViewState();
  ASSERT_TRUE(restored);
  EXPECT_NEAR(restored->k, view->k, 1e-6 * view->k);
  EXPECT_NEAR(restored->c[0], view->c[0], 1e-4);
  EXPECT_NEAR(restored->c[1], view->c[1], 1e-4);
}

}  // namespace
}  // namespace cw::desktop::testing

namespace cw::desktop::testing {
namespace {

class ExtremeViewTest : public DesktopFixture,
                        public ::testing::WithParamInterface<std::tuple<int, double>> {};

// Zoomed by the wheel to either limit, near the design and very far from it, the zoom
// stops at the limit and a frame is painted (no hang in the painter's dashes or curves, no
// crash) that shows what lies under the pointer.
TEST_P(ExtremeViewTest, PaintsAtTheZoomLimitsAndFarAway) {
  startApp();
  const auto [direction, offset] = GetParam();
  Store& store = app->store();
  const int driver = driverId(store);
  ASSERT_EQ(store.doc().selectedId, std::optional<int>(driver));
  StageWidget& stage = app->stage();
  const QPointF at(stage.width() / 3.0, stage.height() / 3.0);
  // The selected driver's body colour, from the middle of its body at the fitted view.
  const ObjectGeometry& geometry = store.geo().objects.at(driver);
  const QRgb body = stage.render().pixel(pixelOf({-0.8 * geometry.rf, 0}));

  // Set on the stage itself: a stored view this far out is not restored (the stage fits the
  // design instead), but panning and zooming can still take the view there.
  const double w = stage.width() * 0.05, h = stage.height() * 0.05;
  const Point c{offset + 15.0, offset * 0.5};
  app->stageBinding().view().setView({c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}, false,
                                     1.0);
  const Point underPointer = app->stageBinding().view().clientToWorld(at.x(), at.y());
  auto wheel = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      QWheelEvent event(at, stage.mapToGlobal(at), QPoint(), QPoint(0, 120 * direction),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&stage, &event);
    }
    spin(30);
    return store.currentViewState();
  };
  const std::optional<ViewState> limit = wheel(400);
  const std::optional<ViewState> further = wheel(20);
  ASSERT_TRUE(limit && further);
  EXPECT_EQ(limit->k, further->k);
  EXPECT_GE(limit->k, kMinMmPerPx);
  EXPECT_LE(limit->k, kMaxMmPerPx);
  EXPECT_TRUE(std::isfinite(limit->c[0]) && std::isfinite(limit->c[1]));

  const QImage image = stage.render();
  ASSERT_EQ(image.size(), stage.size());
  // The selection's fill is translucent, so the grid under it moves it by a few units; the
  // screen is far darker, and only anti-aliased grid lines come near it.
  auto isBody = [body](QRgb p) {
    return std::abs(qRed(p) - qRed(body)) <= 8 && std::abs(qGreen(p) - qGreen(body)) <= 8 &&
           std::abs(qBlue(p) - qBlue(body)) <= 8;
  };
  int bodyPixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) bodyPixels += isBody(image.pixel(x, y));
  const double bodyShare = static_cast<double>(bodyPixels) / (image.width() * image.height());
  // Zoomed in as far as it goes, a point well inside the body fills the stage with the
  // body; elsewhere the driver covers a pixel at most, and grid lines a few per cent.
  const double fromCentre = std::hypot(underPointer.x, underPointer.y);
  const bool inBody = direction > 0 && fromCentre > 4 && fromCentre < geometry.rf - 1;
  if (inBody) {
    EXPECT_GT(bodyShare, 0.99);
  } else {
    EXPECT_LT(bodyShare, 0.05);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, ExtremeViewTest,
                         ::testing::Values(std::tuple{1, 0.0}, std::tuple{-1, 0.0},
                                           std::tuple{1, 1e9}, std::tuple{-1, -1e12},
                                           std::tuple{1, 14.0}));

}  // namespace
}  // namespace cw::desktop::testing
