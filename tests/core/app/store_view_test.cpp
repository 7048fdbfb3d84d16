// The view kept with the document, its poll, view modes and the autosave.
#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "core/app/display_classes.h"
#include "core/model/document_json.h"
#include "core/model/normalize.h"
#include "core/model/view_state_json.h"

namespace cw {
namespace {

using testing::FakeOrbit;
using testing::StoreBench;

// These tests drive a whole store through a bench that supplies a stage, in-memory storage and a
// clock moved on by wait(). An edit or a selection schedules a save, the save first captures the
// current view into the document, and the result lands under kDocumentKey, where this helper reads
// it back. A missing key gives nullopt; found text is parsed with exceptions off and then
// normalised. Tests that look for a fresh save first wait until pending ones are done and erase
// the key, so that finding it again proves a new write.
std::optional<Document> storedDocument(MemoryStorage& storage) {
  auto it = storage.values.find(kDocumentKey);
  if (it == storage.values.end()) return std::nullopt;
  return normalizeDocument(Json::parse(it->second, nullptr, false));
}

TEST(StoreView, CapturingKeepsSevenSignificantDigitsAndIsNoChange) {
  StoreBench b;
  FakeOrbit orbit;
  b.store.attachView3d(&orbit);
  orbit.cam = OrbitView{{1, 2, 3.14159265}, 0.5, -0.25, 240};
  b.stage.c = {12.3456789, -3};
  // Leading zeros are not significant digits: 0.000123456789 keeps 1234568 and becomes
  // 0.0001234568, while 12.3456789 becomes 12.34568.
  b.stage.k = 0.000123456789;
  int changes = 0;
  b.store.onChange([&] { ++changes; });
  b.store.captureView();
  const Json& v = jsonOf(*b.store.doc().view);
  EXPECT_EQ(v.at("mode"), "2d");
  EXPECT_DOUBLE_EQ(v.at("v2").at("c")[0].get<double>(), 12.34568);
  EXPECT_DOUBLE_EQ(v.at("v2").at("k").get<double>(), 0.0001234568);
  EXPECT_DOUBLE_EQ(v.at("v3").at("t")[2].get<double>(), 3.141593);
  EXPECT_DOUBLE_EQ(v.at("v3").at("d").get<double>(), 240);
  // The capture does write into the document, as the checks above show, but it must neither notify
  // listeners nor add an undo step. Otherwise each save, which captures the view, would count as
  // an edit.
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(b.store.history().canUndo());

  StoreBench early(false);
  early.store.captureView();
  EXPECT_FALSE(early.store.doc().view.has_value()) << "nothing is captured before start-up";
}

TEST(StoreView, AStoredViewIsRestoredExactly) {
  StoreBench b;
  Document doc = createDocument();
  doc.view = jsonValue(Json::parse(R"({"mode":"2d","v2":{"c":[12.5,-3],"k":0.25}})"));
  b.store.replaceDocument(doc, {true, true});
  EXPECT_EQ(b.stage.fits, 0);
  // The rectangle is rebuilt from centre and scale: 200 by 150 is 0.25 times a stage of 800 by 600
  // pixels, and the corner lies half of that from the centre, at 12.5 - 100 and -3 - 75.
  EXPECT_DOUBLE_EQ(b.stage.lastRect.x, 12.5 - 100);
  EXPECT_DOUBLE_EQ(b.stage.lastRect.y, -3 - 75);
  EXPECT_DOUBLE_EQ(b.stage.lastRect.width, 200);
  EXPECT_DOUBLE_EQ(b.stage.lastRect.height, 150);
  b.store.captureView();
  // Two empty optionals compare equal, so the view must first be shown to be readable; without
  // this the comparison below could pass with nothing in it.
  ASSERT_TRUE(readViewState(jsonOf(*doc.view)).has_value());
  EXPECT_EQ(readViewState(jsonOf(*b.store.doc().view)), readViewState(jsonOf(*doc.view)));
}

TEST(StoreView, AStageWithoutPixelsCannotRestoreAndFitsInstead) {
  // One side of zero is enough to rule out a restore, and so is a stage of 1x1. In these cases the
  // stored view is left aside and the stage is fitted exactly once.
  const PixelSize sizes[] = {{0, 600}, {800, 0}, {1, 1}, {0, 0}};
  for (const PixelSize& size : sizes) {
    StoreBench b;
    b.stage.size = size;
    Document doc = createDocument();
    doc.view = jsonValue(Json::parse(R"({"mode":"2d","v2":{"c":[12.5,-3],"k":0.25}})"));
    b.store.replaceDocument(doc, {true, true});
    EXPECT_EQ(b.stage.shows, 0) << size.width << "x" << size.height;
    EXPECT_EQ(b.stage.fits, 1) << size.width << "x" << size.height;
  }
}

TEST(StoreView, ThreeDViewsComeBackOnlyWhereA3DViewExists) {
  StoreBench b;
  FakeOrbit orbit;
  b.store.attachView3d(&orbit);
  Document doc = createDocument();
  // The projection comes from the document's settings, not from the stored view, whose JSON has no
  // field for it. The restore has to bring both together at the camera.
  doc.settings.view.projection = Projection::Perspective;
  doc.view = jsonValue(Json::parse(
      R"({"mode":"3d","v2":{"c":[0,0],"k":1},"v3":{"t":[1,2,3],"y":0.5,"p":0.25,"d":300}})"));
  b.store.replaceDocument(doc, {true, true});
  EXPECT_EQ(b.store.viewMode(), ViewMode::Solid);
  EXPECT_EQ(orbit.cam.d, 300);
  EXPECT_TRUE(orbit.lastPerspective);
  EXPECT_TRUE(b.store.stageDisplay().canvasVisible);
  b.store.captureView();
  ASSERT_TRUE(readViewState(jsonOf(*doc.view)).has_value());
  EXPECT_EQ(readViewState(jsonOf(*b.store.doc().view)), readViewState(jsonOf(*doc.view)));

  // The same document on a bench whose 3D view reports no GPU: the stored "3d" mode falls back to
  // flat, and the camera is not touched at all.
  StoreBench c;
  FakeOrbit none;
  none.gpu = false;
  c.store.attachView3d(&none);
  c.store.replaceDocument(doc, {true, true});
  EXPECT_EQ(c.store.viewMode(), ViewMode::Flat);
  EXPECT_EQ(none.sets, 0);
}

TEST(StoreView, ThreeDWithoutA3DViewShowsTheNoticeAndTwoDComesBackUnchanged) {
  StoreBench b;
  b.stage.c = {7, 8};
  b.stage.k = 0.3;
  int panelRenders = 0;
  b.store.hooks().panel.push_back([&](SyncCause cause) {
    // Other causes also reach this hook, so only view mode syncs are counted. The three calls
    // below give 2: to solid, solid again without effect, and back to flat.
    if (cause == SyncCause::ViewMode) ++panelRenders;
  });
  // No 3D view is attached here. The mode changes all the same, and the notice takes the place of
  // both stage and canvas.
  b.store.setViewMode(ViewMode::Solid);
  const StageDisplay in3d = b.store.stageDisplay();
  EXPECT_FALSE(in3d.stageVisible);
  EXPECT_FALSE(in3d.canvasVisible);
  EXPECT_TRUE(in3d.noticeVisible);
  EXPECT_FALSE(in3d.scaleVisible);
  b.store.setViewMode(ViewMode::Solid);  // already there: nothing
  b.store.setViewMode(ViewMode::Flat);
  EXPECT_TRUE(b.store.stageDisplay().stageVisible);
  EXPECT_FALSE(b.store.stageDisplay().noticeVisible);
  EXPECT_TRUE(b.store.stageDisplay().scaleVisible);
  EXPECT_EQ(panelRenders, 2);
  EXPECT_EQ(b.stage.c.x, 7);
  EXPECT_EQ(b.stage.k, 0.3);
}

TEST(StoreAutosave, SavesFourHundredMillisecondsAfterTheLastChange) {
  StoreBench b;
  // Lets any save still pending run out before the key is erased.
  b.wait(1000);
  b.host.storage.values.erase(kDocumentKey);
  b.setTeeth(20);
  b.wait(300);
  // The first change alone would be saved at 400 ms. This one comes at 300 and moves the save to
  // 700, so the check at 600 finds nothing and the one at 700 finds both changes in a single save.
  b.store.edit("f:1:name", [](Document& d) { d.objects.at(1).name = "a"; });
  b.wait(300);
  EXPECT_EQ(b.host.storage.values.count(kDocumentKey), 0u) << "moved back by the second change";
  b.wait(100);
  const auto saved = storedDocument(b.host.storage);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->objects.at(1).gear().N, 20);
  EXPECT_EQ(saved->objects.at(1).name, "a");
  EXPECT_TRUE(saved->view.has_value()) << "the save captures the view";

  b.host.storage.values.erase(kDocumentKey);
  b.store.select(1);  // a selection schedules a save as well
  b.wait(400);
  EXPECT_EQ(b.host.storage.values.count(kDocumentKey), 1u);
}

TEST(StoreAutosave, HidingStoresAtOnceButOnlyAfterStartUp) {
  StoreBench early(false);
  early.wait(1000);
  early.host.storage.values.erase(kDocumentKey);
  // The edit gives the store something to save, so the missing key shows that start-up is what
  // holds the write back.
  early.setTeeth(20);
  early.store.windowHidden();
  EXPECT_EQ(early.host.storage.values.count(kDocumentKey), 0u);

  StoreBench b;
  b.wait(1000);
  b.setTeeth(20);
  b.store.windowHidden();
  const auto saved = storedDocument(b.host.storage);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->objects.at(1).gear().N, 20);
  // Hiding must also use up the save that the edit scheduled. The wait of 1000 ms is well past the
  // 400 ms delay, so a timer left running would raise the count.
  const int writes = b.host.storage.writes;
  b.wait(1000);
  EXPECT_EQ(b.host.storage.writes, writes) << "the pending save was done already";
}

TEST(StoreAutosave, ViewChangesArePolledEverySecondAfterStartUp) {
  StoreBench b(false);
  b.store.startViewPoll();
  int changes = 0;
  b.store.onViewChange([&] { ++changes; });
  // Moved before start-up, this view becomes the starting point of the comparison and is not
  // reported as a change.
  b.stage.c = {5, 5};
  b.wait(2000);
  EXPECT_EQ(changes, 0) << "not before start-up";
  b.store.markStarted();
  b.wait(1000);
  EXPECT_EQ(changes, 0) << "the view at start-up is the last one seen";
  const std::size_t steps = b.store.history().pastSize();
  b.wait(1000);
  b.host.storage.values.erase(kDocumentKey);
  // The next poll sees the new scale, reports it once and schedules a save, which is why the key
  // appears only after another 400 ms. 0.125 is exact in binary and in seven digits, so it can be
  // compared with EXPECT_EQ.
  b.stage.k = 0.125;
  b.wait(1000);
  EXPECT_EQ(changes, 1);
  b.wait(400);
  const auto saved = storedDocument(b.host.storage);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(jsonOf(*saved->view).at("v2").at("k"), 0.125);
  EXPECT_EQ(b.store.history().pastSize(), steps) << "a view is not an undo step";
  // Three more polls over an unchanged view: each compares with the last view seen, so the count
  // stays at 1.
  b.wait(3000);
  EXPECT_EQ(changes, 1);
}

TEST(StoreAutosave, FailingStorageStopsNothing) {
  StoreBench b;
  b.host.storage.failReads = true;
  b.host.storage.failWrites = true;
  b.setTeeth(20);
  b.store.editSettings("theme", [](Settings& s) { s.view.theme = Theme::Light; });
  b.wait(1000);
  b.store.windowHidden();
  b.store.undo();
  // One undo takes the teeth from 20 back to 15, so the theme edit in between made no undo step of
  // its own. The theme therefore stays light, as the class text below confirms.
  EXPECT_EQ(b.teeth(), 15);
  // Once storage works again the classes that could not be written are written.
  b.host.storage.failWrites = false;
  b.host.storage.failReads = false;
  b.store.refresh();
  EXPECT_EQ(b.host.storage.values.at(kViewClassKey), "light hide-curves hide-nodes hide-loa");
}

}  // namespace
}  // namespace cw
