// One display frame of the desktop program: the real application (store, stage controller,
// 2D scene, main window) on an in-memory platform with a hand-moved clock, stepped through
// `Application::frame` (the animation step, the walk when the drive directions change, the
// stage step, the scene's transforms) and the stage widget's paint event into an image the
// size of the stage. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <clocale>
#include <memory>

#include "bench_trains.h"

#include "core/app/manual_platform.h"
#include "core/app/startup.h"
#include "core/model/document_json.h"
#include "desktop/desktop_app.h"
#include "desktop/main_window.h"
#include "desktop/stage_widget.h"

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
  for (auto _ : state) {
    if (advance) running.frame();
    running.paint();
    benchmark::DoNotOptimize(running.image().constBits());
  }
  state.counters["objects"] = static_cast<double>(running.app().store().doc().objects.size());
  state.counters["px/mm"] = 1 / running.app().stageBinding().view().pxPerUnit();
}

void desktopFrameDefault(benchmark::State& state) {
  runFrames(state, cw::createDocument(), kStageWidth, kStageHeight, true);
}
BENCHMARK(desktopFrameDefault)->Unit(benchmark::kMillisecond);

void desktopFrameTrain100(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), kStageWidth, kStageHeight, true);
}
BENCHMARK(desktopFrameTrain100)->Unit(benchmark::kMillisecond);

// The same frame in the window at its opening size, whose stage is 912 × 820.
void desktopFrameTrain100OpeningWindow(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), cw::desktop::kWindowWidth - cw::desktop::kPanelWidth,
            cw::desktop::kWindowHeight, true);
}
BENCHMARK(desktopFrameTrain100OpeningWindow)->Unit(benchmark::kMillisecond);

// Painting alone, the transforms left as they are: the painter's share of a frame.
void desktopPaintOnlyTrain100(benchmark::State& state) {
  runFrames(state, cw::bench::gearTrain(100), kStageWidth, kStageHeight, false);
}
BENCHMARK(desktopPaintOnlyTrain100)->Unit(benchmark::kMillisecond);

}  // namespace

// Widgets need the application object for their whole life, so it lives on main's stack
// rather than in a static that is torn down after Qt's own globals.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  // Qt sets the C locale from the environment; the core's number texts expect "C".
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
