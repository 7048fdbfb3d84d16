// One display frame of the desktop program: the real application (store, stage controller,
// 2D scene, main window) on an in-memory platform with a hand-moved clock, stepped through
// `Application::frame` (the animation step, the walk when the drive directions change, the
// stage step, the scene's transforms) and the stage widget's paint event into an image the
// size of the stage. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QImage>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench_trains.h"

#include "core/app/startup.h"
#include "core/model/document_json.h"
#include "core/model/train_edit.h"
#include "core/platform/manual_platform.h"
#include "desktop/desktop_app.h"
#include "desktop/main_window.h"
#include "desktop/stage_widget.h"

#include "count_allocations.h"

namespace {

// The 1280 × 820 stage of a window wide enough for the panel column beside it.
constexpr int kStageWidth = 1280;
constexpr int kStageHeight = 820;
constexpr double kFrameMs = 1000.0 / 60;

// The desktop application started on `doc`, stored as the autosaved document so the start
// loads it and, with no view stored, fits the whole train on the stage.
class RunningApp {
 public:
  RunningApp(const cw::Document& doc, int stageWidth, int stageHeight)
      : wanted_(stageWidth, stageHeight) {
    platform_.storage.values[cw::kDocumentKey] = cw::documentToJson(doc).dump();
    app_ = std::make_unique<cw::desktop::DesktopApp>(platform_.platform());
    cw::desktop::MainWindow& window = app_->window();
    window.resize(stageWidth + cw::desktop::kPanelWidth, stageHeight);
    window.show();
    QCoreApplication::processEvents();
    app_->start();
    frame();  // the first frame after start reveals the content
    QCoreApplication::processEvents();
    image_ = QImage(stage().size(), QImage::Format_ARGB32_Premultiplied);
  }

  cw::desktop::DesktopApp& app() { return *app_; }
  QWidget& stage() { return app_->stage(); }

  // What the frame loop's timer does, then what the paint event after it does.
  void frame() {
    now_ += kFrameMs;
    platform_.clock.set(now_);
    app_->app().frame(now_);
  }
  void paint() { stage().render(&image_); }
  const QImage& image() const { return image_; }

  // Why the set-up is not what the benchmark claims to measure; empty when it is.
  const char* problem() {
    if (!app_->app().revealed()) return "the content was not revealed";
    if (app_->store().isStopped()) return "the train does not turn";
    if (stage().size() != wanted_) return "the stage does not have its size";
    const cw::StageView& view = app_->stageBinding().view();
    for (const auto& [id, state] : app_->store().kin().states) {
      const cw::Point p = view.worldToClient({state.x, state.y});
      if (p.x < 0 || p.y < 0 || p.x > stage().width() || p.y > stage().height())
        return "an object centre is off the stage";
    }
    paint();
    const QRgb corner = image_.pixel(0, 0);
    int differing = 0;
    for (int y = 0; y < image_.height(); y += 4)
      for (int x = 0; x < image_.width(); x += 4) differing += image_.pixel(x, y) != corner;
    if (differing < 100) return "nothing was painted";
    return nullptr;
  }

 private:
  QSize wanted_;
  cw::ManualPlatform platform_;
  std::unique_ptr<cw::desktop::DesktopApp> app_;
  QImage image_;
  double now_ = 1000;
};

void runFrames(benchmark::State& state, const cw::Document& doc, int width, int height,
               bool advance) {
  RunningApp running(doc, width, height);
  if (const char* problem = running.problem()) {
    state.SkipWithError(problem);
    return;
  }
  // A few frames first, so that caches are warm and the counts are those of a steady state.
  for (int i = 0; i < 5; ++i) {
    running.frame();
    running.paint();
  }
  long long frameAllocations = 0, paintAllocations = 0, quietFrames = 0;
  for (auto _ : state) {
    const long long a = allocations.load();
    if (advance)
      running.frame();
    else
      running.app().stage().redraw();
    const long long b = allocations.load();
    running.paint();
    paintAllocations += allocations.load() - b;
    frameAllocations += b - a;
    quietFrames += b == a;
    benchmark::DoNotOptimize(running.image().constBits());
  }
  const double n = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["objects"] = static_cast<double>(running.app().store().doc().objects.size());
  state.counters["px/mm"] = 1 / running.app().stageBinding().view().pxPerUnit();
  state.counters["allocs/frame"] = static_cast<double>(frameAllocations) / n;
  state.counters["allocs/paint"] = static_cast<double>(paintAllocations) / n;
  // The share of application frames that allocated nothing (the others wrote the status line).
  state.counters["quiet frames"] = static_cast<double>(quietFrames) / n;
}

void desktopFrameDefault(benchmark::State& state) {
  runFrames(state, cw::createDocument(), kStageWidth, kStageHeight, true);
}
BENCHMARK(desktopFrameDefault)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void desktopFrameTrain100(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), kStageWidth, kStageHeight, true);
}
BENCHMARK(desktopFrameTrain100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The 20 meshing gears view3d_gpu_bench draws in 3D, for the figure beside it.
void desktopFrameChain20(benchmark::State& state) {
  runFrames(state, cw::bench::gearChain(20, cw::Connection::Mesh), kStageWidth, kStageHeight, true);
}
BENCHMARK(desktopFrameChain20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same frame in the window at its opening size, whose stage is 912 × 820.
void desktopFrameTrain100OpeningWindow(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), cw::desktop::kWindowWidth - cw::desktop::kPanelWidth,
            cw::desktop::kWindowHeight, true);
}
BENCHMARK(desktopFrameTrain100OpeningWindow)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Painting alone, the transforms left as they are: the painter's share of a frame.
void desktopPaintOnlyTrain100(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), kStageWidth, kStageHeight, false);
}
BENCHMARK(desktopPaintOnlyTrain100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A pan frame: the pointer drags the stage a few pixels, the glide follows in the frame, the
// stage is painted (the grid and every wheel move).
void desktopPanFrameTrain100(benchmark::State& state) {
  RunningApp running(cw::bench::gearTrain(100), kStageWidth, kStageHeight);
  if (const char* problem = running.problem()) {
    state.SkipWithError(problem);
    return;
  }
  cw::StageView& view = running.app().stageBinding().view();
  view.pointerDown(cw::PointerButton::Middle, 600, 400, nullptr);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by 3 pixels a frame, so that the view stays on the train.
    const double offset = 3.0 * ((step % 200) < 100 ? step % 100 : 100 - step % 100);
    ++step;
    view.pointerMove(600 + 8 + offset, 400);
    running.frame();
    running.paint();
    benchmark::DoNotOptimize(running.image().constBits());
  }
  view.pointerUp(600, 400);
}
BENCHMARK(desktopPanFrameTrain100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A document seen close up: a box of 1 mm about the point (radius, 0) of the driver's
// reference circle fills the stage (820 px/mm), so its guide circles and body are far larger
// than the screen and only a short piece of each is on it.
void frameCloseUp(benchmark::State& state, const cw::Document& doc, double radius) {
  RunningApp running(doc, kStageWidth, kStageHeight);
  cw::StageView& view = running.app().stageBinding().view();
  view.setView({radius - 0.5, -0.5, radius + 0.5, 0.5}, false, 1);
  for (int i = 0; i < 5; ++i) {
    running.frame();
    running.paint();
  }
  for (auto _ : state) {
    running.frame();
    running.paint();
    benchmark::DoNotOptimize(running.image().constBits());
  }
  state.counters["px/mm"] = 1 / view.pxPerUnit();
}
void desktopFrameDefaultCloseUp(benchmark::State& state) {
  frameCloseUp(state, cw::createDocument(), 15);
}
BENCHMARK(desktopFrameDefaultCloseUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
// The default pair made 400-tooth wheels of module 50: 20 m across, 16.4 million pixels.
void desktopFrameLargeWheelCloseUp(benchmark::State& state) {
  cw::Document doc = cw::createDocument();
  for (auto& [id, object] : doc.objects) {
    if (object.type() != cw::ObjectType::Gear) continue;
    object.gear().N = 400;
    object.gear().module = 50;
  }
  frameCloseUp(state, doc, 10000);
}
BENCHMARK(desktopFrameLargeWheelCloseUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A stored document of 1,000 gears opened: the application built, started and its first frame
// painted.
void openDocument(benchmark::State& state, const cw::Document& doc) {
  for (auto _ : state) {
    RunningApp running(doc, kStageWidth, kStageHeight);
    running.paint();
    if (running.app().stage().scenesDrawn() == 0) state.SkipWithError("no frame was drawn");
    benchmark::DoNotOptimize(running.image().constBits());
  }
}
void desktopOpen1000GearChain(benchmark::State& state) {
  openDocument(state, cw::bench::gearChain(1000, cw::Connection::Mesh));
}
BENCHMARK(desktopOpen1000GearChain)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);
void desktopOpen1000GearsOnOneAxle(benchmark::State& state) {
  openDocument(state, cw::bench::gearChain(1000, cw::Connection::Axle));
}
BENCHMARK(desktopOpen1000GearsOnOneAxle)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

// A click on a line of the Gears list: the selection changes, the panel and the stage follow
// and the stage is painted: the events the click leaves, up to the first paint that shows it.
void listClick(benchmark::State& state, const cw::Document& doc) {
  RunningApp running(doc, kStageWidth, kStageHeight);
  const cw::desktop::StageWidget& stage = running.app().stage();
  int id = 2;
  std::size_t unseen = 0;
  for (auto _ : state) {
    const std::size_t drawn = stage.scenesDrawn();
    running.app().store().select(id);
    id = id % 900 + 7;
    QCoreApplication::processEvents();
    unseen += stage.scenesDrawn() == drawn;
  }
  if (unseen > 0) state.SkipWithError("a click was not painted");
}
void desktopListClick1000GearChain(benchmark::State& state) {
  listClick(state, cw::bench::gearChain(1000, cw::Connection::Mesh));
}
BENCHMARK(desktopListClick1000GearChain)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(5);
void desktopListClick1000GearsOnOneAxle(benchmark::State& state) {
  listClick(state, cw::bench::gearChain(1000, cw::Connection::Axle));
}
BENCHMARK(desktopListClick1000GearsOnOneAxle)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(5);

// An hour of use on the store's fake clock: the train turns at 60 frames a second, every
// minute the view pans and the pointer hovers, every five minutes a tooth count is edited,
// and one frame in 20 is painted. Reports how much resident memory grew after the first
// minute.
void desktopHourSession(benchmark::State& state) {
  for (auto _ : state) {
    RunningApp running(cw::bench::gearTrain(20), kStageWidth, kStageHeight);
    cw::StageView& view = running.app().stageBinding().view();
    long start = 0;
    for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
      const int second = frame / 60;
      if (frame % 3600 == 0) {
        view.pointerDown(cw::PointerButton::Middle, 600, 400, nullptr);
        view.pointerMove(640 + second % 50, 420);
        view.pointerUp(640, 420);
        running.app().stage().elementAt(QPointF(400 + second % 300, 300));
      }
      if (frame % (5 * 3600) == 0)
        running.app().store().edit(
            "N", [second](cw::Document& doc) { doc.objects.at(5).gear().N = 20 + second % 7; });
      running.frame();
      if (frame % 20 == 0) running.paint();
      if (frame == 3600) start = residentKb();
    }
    state.counters["RSS growth kB"] = static_cast<double>(residentKb() - start);
  }
}
BENCHMARK(desktopHourSession)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace

// Widgets need the application object for their whole life, so it lives on main's stack
// rather than in a static that is torn down after Qt's own globals.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
