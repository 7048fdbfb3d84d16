// Start-up: the starting document, the asynchronous start, readiness and the frame loop.
#include "core/app/startup.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "core/model/document_json.h"

namespace cw {
namespace {

using testing::FakeOrbit;
using testing::FakeStage;

// An application on a manual platform with a fake stage and counters on every hook.
struct AppBench {
  ManualPlatform host;
  FakeStage stage;
  FakeOrbit orbit;
  int frameRequests = 0;
  int reveals = 0;
  std::vector<double> statusWrites;
  std::vector<double> sceneFrames;
  std::vector<std::string> order;
  // Declared last so that it is destroyed first, while the platform, the stage, the orbit and the
  // counters that its hooks use still exist.
  std::unique_ptr<Application> app;

  // The lambdas capture this, so a bench must stay where it is while its application lives. The
  // hooks startFeatures and view3dFrame are left unset; the tests that need them add them to the
  // returned struct.
  StartupHooks hooks() {
    StartupHooks h;
    h.createStage = [this](Store& s) {
      order.push_back("stage");
      s.attachStage(&stage);
    };
    h.createViews = [this](Store& s) {
      order.push_back("views");
      s.attachView3d(&orbit);
    };
    h.attachShell = [this](Store& s) {
      // Records whether the store already holds its document at the moment the shell is attached,
      // which a plain name in the list could not show.
      order.push_back(s.hasDocument() ? "shell with document" : "shell without document");
    };
    h.createPanel = [this](Store&) { order.push_back("panel"); };
    h.installShortcuts = [this](Store&) { order.push_back("shortcuts"); };
    h.createStatusLine = [this](Store&) { order.push_back("status line"); };
    h.sceneFrame = [this](double now) { sceneFrames.push_back(now); };
    h.statusLine = [this](double now) { statusWrites.push_back(now); };
    h.reveal = [this] { ++reveals; };
    h.requestFrame = [this] { ++frameRequests; };
    return h;
  }
  Application& make() { return make(hooks()); }
  // A second call builds the new application before the old one is destroyed. The host stays, so
  // its storage carries over as it would between two runs of the program.
  Application& make(StartupHooks h) {
    app = std::make_unique<Application>(host.platform(), std::move(h));
    return *app;
  }
  Store& store() { return app->store(); }
};

TEST(Startup, EmptyStorageStartsTheDefaultDocumentTurningAndFitted) {
  AppBench b;
  Application& app = b.make();
  bool readySeen = false;
  // Registered before start, so this listener has to be kept until readiness; the one further down
  // comes too late to wait and is called at once.
  app.store().whenReady([&] { readySeen = true; });
  app.start();
  EXPECT_EQ(b.order, (std::vector<std::string>{"stage", "views", "shell with document", "panel",
                                               "shortcuts", "status line"}));
  EXPECT_TRUE(app.ready());
  EXPECT_TRUE(app.store().started());
  EXPECT_TRUE(readySeen);
  EXPECT_EQ(app.store().doc(), createDocument());
  EXPECT_EQ(app.store().doc().drives[0].rpm, 6);
  EXPECT_FALSE(app.store().isStopped());
  // There is no stored view to restore, so the start fits the stage, and does so once.
  EXPECT_EQ(b.stage.fits, 1);
  EXPECT_FALSE(app.store().history().canUndo());
  EXPECT_EQ(app.initialClasses(), "blueprint");
  bool late = false;
  app.store().whenReady([&] { late = true; });
  EXPECT_TRUE(late) << "a listener after readiness runs at once";
}

TEST(Startup, AStoredDocumentComesBackWithItsViewOrFitted) {
  Document doc = createDocument();
  // The default gear has 15 teeth, so 33 can only come from the stored text.
  doc.objects.at(1).gear().N = 33;
  // One stored view feeds three places: v2 sets the centre and scale of the stage, v3 the orbit
  // camera, and mode selects the view that is shown.
  doc.view = jsonValue(Json::parse(R"({"mode":"3d","v2":{"c":[10,20],"k":0.5},"v3":{"t":[0,0,0],)"
                                   R"("y":1,"p":0.5,"d":200}})"));
  AppBench b;
  b.host.storage.values[kDocumentKey] = documentToJson(doc).dump();
  Application& app = b.make();
  app.start();
  EXPECT_EQ(app.store().doc().objects.at(1).gear().N, 33);
  // A restored view takes the place of the fit; fitting as well would overwrite the centre and
  // scale checked next.
  EXPECT_EQ(b.stage.fits, 0);
  EXPECT_DOUBLE_EQ(b.stage.c.x, 10);
  EXPECT_DOUBLE_EQ(b.stage.k, 0.5);
  EXPECT_EQ(app.store().viewMode(), ViewMode::Solid);
  EXPECT_EQ(b.orbit.cam.d, 200);

  // The same document without a view: the stage is fitted and the mode falls back to flat.
  doc.view.reset();
  AppBench c;
  c.host.storage.values[kDocumentKey] = documentToJson(doc).dump();
  c.make().start();
  EXPECT_EQ(c.stage.fits, 1);
  EXPECT_EQ(c.store().viewMode(), ViewMode::Flat);
}

TEST(Startup, AnUnreadableStoredDocumentStartsTheDefaultOneAndIsKeptAside) {
  // The brackets balance, but they nest 100000 deep, enough to exhaust the stack of a parser that
  // recurses once per level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The texts fail at different depths: some are not complete JSON, some are JSON of the wrong
  // shape, and some look like a document but lack the root id, name a root that is not among the
  // objects, or use an unknown object type.
  const std::string cases[] = {
      "",
      "not json",
      "{\"objects\":",
      "[1,2,3]",
      "{}",
      R"({"objects":{"1":{"type":"gear"}}})",
      R"({"objects":{"2":{"type":"gear"}},"rootId":1})",
      R"({"objects":{"1":{"type":"rocket"}},"rootId":1})",
      deep,
      "{\"objects\":" + deep + ",\"rootId\":1}",
  };
  for (const std::string& text : cases) {
    AppBench b;
    b.host.storage.values[kDocumentKey] = text;
    Application& app = b.make();
    app.start();
    // The deep texts are 200000 characters long, so failure messages show only the first 40.
    const std::string label = text.substr(0, 40);
    EXPECT_TRUE(app.ready()) << label;
    EXPECT_EQ(app.store().doc(), createDocument()) << label;
    EXPECT_EQ(b.host.storage.values[kBadDocumentKey], text) << label;
    ASSERT_EQ(b.host.log.lines.size(), 1u) << label;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(b.host.log.lines[0].rfind("Cogwright Pro: ", 0), 0u) << label;
    // The autosave then replaces the bad text; the copy stays.
    b.host.advance(500);
    EXPECT_NE(b.host.storage.values[kDocumentKey], text) << label;
    EXPECT_EQ(b.host.storage.values[kBadDocumentKey], text) << label;
  }
}

TEST(Startup, TheLastThreeBadStoredTextsAreKeptAndTheWindowCanAskWhere) {
  AppBench b;
  const std::string texts[] = {"bad one", "bad two", "bad three", "bad four"};
  for (const std::string& text : texts) {
    // The four starts share one storage. Each puts a new bad text under the document key, and
    // start-up moves the older copies down by one place.
    b.host.storage.values[kDocumentKey] = text;
    Application& app = b.make();
    app.start();
    EXPECT_EQ(app.setAsideDocumentKey(), std::optional<std::string>(kBadDocumentKey)) << text;
  }
  // After four starts the newest copy is under the plain key, the two before it under .2 and .3,
  // and "bad one" has dropped off the end.
  EXPECT_EQ(b.host.storage.values[kBadDocumentKey], "bad four");
  EXPECT_EQ(b.host.storage.values["cw3.document.bad.2"], "bad three");
  EXPECT_EQ(b.host.storage.values["cw3.document.bad.3"], "bad two");
  // Uses count because operator[] would insert the key it is asked about.
  EXPECT_FALSE(b.host.storage.values.count("cw3.document.bad.4"));

  AppBench good;
  good.host.storage.values[kDocumentKey] = documentToJson(createDocument()).dump();
  Application& app = good.make();
  app.start();
  EXPECT_FALSE(app.setAsideDocumentKey());
}

TEST(Startup, StorageThatFailsEntirelyStopsNothing) {
  AppBench b;
  b.host.storage.values[kDocumentKey] = "garbage";
  // Reading still works, so start-up finds the bad text but can store neither the copy set aside
  // nor a later save.
  b.host.storage.failWrites = true;
  Application& app = b.make();
  app.start();
  EXPECT_TRUE(app.ready());
  app.store().edit("f:1:N", [](Document& d) { d.objects.at(1).gear().N = 20; });
  app.frame(0);
  app.frame(16);
  // Long enough for the autosave, which has run after 500 ms in the test of unreadable documents.
  // The edit must survive in memory although it can't be stored.
  b.host.advance(2000);
  app.store().windowHidden();
  EXPECT_EQ(app.store().doc().objects.at(1).gear().N, 20);

  AppBench c;
  // A failing read counts as an empty storage: the default document starts and nothing is logged.
  c.host.storage.failReads = true;
  c.make().start();
  EXPECT_TRUE(c.app->ready());
  EXPECT_EQ(c.store().doc(), createDocument());
  EXPECT_TRUE(c.host.log.lines.empty()) << "nothing to read is not an error";
}

TEST(Startup, FailuresInTheAsynchronousStartStillEndReady) {
  AppBench b;
  StartupHooks h = b.hooks();
  h.startFeatures = [](Store&) { return std::optional<std::string>("no pairs"); };
  Application& app = b.make(h);
  // Calls back at once with an error, so the whole start finishes inside start() and readiness can
  // be checked straight after it.
  app.setBeforeStart([](StepDone done) { done(std::string("session unreadable")); });
  app.start();
  EXPECT_TRUE(app.ready());
  EXPECT_TRUE(b.store().started());
  ASSERT_EQ(b.host.log.lines.size(), 2u);
  EXPECT_EQ(b.host.log.lines[0], "Cogwright Pro: Optional features could not start: no pairs");
  EXPECT_EQ(b.host.log.lines[1], "Cogwright Pro: Start-up step failed: session unreadable");
}

TEST(Startup, TheLoopWaitsForTheAsynchronousStartAndRevealsOnce) {
  AppBench b;
  Application& app = b.make();
  // Keeps the callback, so the test decides when the asynchronous step ends.
  StepDone pending;
  Document session = createDocument();
  session.objects.at(1).gear().N = 27;
  app.setBeforeStart([&](StepDone done) { pending = std::move(done); });
  app.start();
  EXPECT_FALSE(app.ready());
  EXPECT_FALSE(app.store().started());
  app.store().windowHidden();
  EXPECT_EQ(b.host.storage.values.count(kDocumentKey), 0u) << "not stored before start-up";
  app.frame(0);
  app.frame(16);
  EXPECT_TRUE(b.sceneFrames.empty()) << "no kinematics yet: the loop only asks for frames";
  EXPECT_EQ(b.reveals, 0);
  // The baseline after two waiting frames. Only a lower bound is checked because start() may ask
  // for a frame itself; from here on each frame adds exactly one request.
  const int requests = b.frameRequests;
  EXPECT_GE(requests, 2);

  // The document is replaced while the start is still pending. The 27 teeth found afterwards show
  // that finishing the start does not put the default document back.
  app.store().replaceDocument(session, {true, false});  // the shell restores its session
  pending(std::nullopt);
  EXPECT_TRUE(app.ready());
  EXPECT_EQ(app.store().doc().objects.at(1).gear().N, 27);
  pending(std::nullopt);  // calling back twice changes nothing
  app.frame(32);
  app.frame(48);
  EXPECT_EQ(b.reveals, 1);
  EXPECT_EQ(b.sceneFrames.size(), 2u);
  EXPECT_EQ(b.frameRequests, requests + 2);
}

TEST(Startup, TheFrameClockIsCappedAtATenthOfASecond) {
  AppBench b;
  Application& app = b.make();
  app.start();
  app.frame(1000);
  EXPECT_EQ(app.store().animation().thetas[0], 0) << "the first frame has no previous one";
  // The gap of 5000 ms counts as 100 ms, so the train does not jump when the window comes back.
  app.frame(6000);  // five seconds in the background
  // 6 rpm is 0.628 rad per second, so one capped frame turns the drive by 0.0628 rad.
  const double perTenth = 6 * 2 * kPi / 60 * 0.1;
  EXPECT_NEAR(app.store().animation().thetas[0], perTenth, 1e-12);
  // 50 ms is below the cap and counts in full, half of a capped frame: 1.5 in total.
  app.frame(6050);
  EXPECT_NEAR(app.store().animation().thetas[0], perTenth * 1.5, 1e-12);
  app.frame(6040);  // a clock that went back moves nothing
  EXPECT_NEAR(app.store().animation().thetas[0], perTenth * 1.5, 1e-12);
}

TEST(Startup, TheStatusLineIsWrittenAtMostEveryHundredMilliseconds) {
  AppBench b;
  Application& app = b.make();
  app.start();
  for (double t = 0; t <= 400; t += 16) app.frame(t);
  // Frames come every 16 ms. After the write at 0 the frame at 96 is too early and 112 is the
  // first that is late enough. The interval runs from the last write, not from a fixed grid, hence
  // 224 and 336; the next would be 448, after the loop ends.
  EXPECT_EQ(b.statusWrites, (std::vector<double>{0, 112, 224, 336}));
}

TEST(Startup, ThreeDFramesGoToThe3DViewOnly) {
  AppBench b;
  std::vector<double> frames3d;
  StartupHooks h = b.hooks();
  h.view3dFrame = [&](double now) { frames3d.push_back(now); };
  Application& app = b.make(h);
  app.start();
  app.store().setViewMode(ViewMode::Solid);
  EXPECT_TRUE(app.store().stageDisplay().canvasVisible);
  app.frame(0);
  app.store().setViewMode(ViewMode::Flat);
  app.frame(16);
  // Each frame reaches one view only: the one at 0 goes to the 3D hook, the one at 16 to the flat
  // scene.
  EXPECT_EQ(frames3d, std::vector<double>{0});
  EXPECT_EQ(b.sceneFrames, std::vector<double>{16});
}

}  // namespace
}  // namespace cw
