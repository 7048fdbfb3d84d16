// Renders the desktop stage in a fixed set of views to PNG files, for comparing two builds of
// the painter pixel by pixel: `stage_snapshots DIR` writes DIR/<view>.png; `stage_snapshots
// --compare A B` prints, per view, the largest channel difference and how many pixels differ.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/document_json.h"
#include "core/model/train_edit.h"
#include "core/platform/manual_platform.h"
#include "desktop/desktop_app.h"
#include "desktop/main_window.h"
#include "desktop/stage_widget.h"

namespace {

// One picture of the fixed set. The name becomes the PNG's file name, and the two functions act at
// different times: document() supplies what is put into storage before the app exists, arrange()
// changes the running app once its drive is frozen.
struct View {
  const char* name;
  std::function<cw::Document()> document;
  // Runs after the start fitted everything: zooms, selections.
  std::function<void(cw::desktop::DesktopApp&)> arrange;
};

// Builds a chain in which each new gear is the child of the one before. The root counts as the
// first object, so train(20) adds 19 gears. Teeth and shift follow from the index alone, which
// keeps the picture repeatable: i = 6 gives 12 + 42 % 40 = 14 teeth and shift 0.2.
cw::Document train(int count) {
  cw::Document doc = cw::createDocument();
  int parent = doc.rootId;
  for (int i = 1; i < count; ++i) {
    const int id = *cw::addChildObject(doc, parent, cw::ObjectType::Gear);
    doc.objects.at(id).gear().N = 12 + (i * 7) % 40;
    doc.objects.at(id).gear().shift = 0.1 * (i % 4);
    // Even steps sit on their parent's axle; odd ones keep the connection addChildObject gave
    // them.
    if (i % 2 == 0) cw::setConnection(doc, id, cw::Connection::Axle);
    parent = id;
  }
  return doc;
}

cw::Document withChild(cw::ObjectType type) {
  cw::Document doc = cw::createDocument();
  cw::addChildObject(doc, doc.rootId, type);
  return doc;
}

// Shows the given centre at a chosen scale by working out the visible rectangle in mm. At 200 px
// per mm it is 6.4 × 4.1 mm. The 1280 × 820 here must match the stage size that render() sets up.
void scaleAbout(cw::desktop::DesktopApp& app, double pxPerMm, cw::Point centre) {
  cw::StageView& view = app.stageBinding().view();
  const double w = 1280 / pxPerMm / 2, h = 820 / pxPerMm / 2;
  view.setView({centre.x - w, centre.y - h, centre.x + w, centre.y + h}, false, 1.0);
}

// Both modes use this list, so a renamed view no longer finds its picture in an older directory.
std::vector<View> views() {
  using App = cw::desktop::DesktopApp;
  return {
      {"default-fit", [] { return cw::createDocument(); }, [](App&) {}},
      {"default-100", [] { return cw::createDocument(); },
       [](App& a) { a.stageBinding().view().setScale(25.4 / 96, false); }},
      {"default-teeth", [] { return cw::createDocument(); },
       [](App& a) {
         scaleAbout(a, 200, {15, 2});
       }},
      {"train20-selected",
       [] {
         cw::Document d = train(20);
         d.selectedId = 6;
         return d;
       },
       [](App&) {}},
      {"train100-fit", [] { return train(100); }, [](App&) {}},
      {"rack-fade",
       [] {
         cw::Document d = withChild(cw::ObjectType::Rack);
         d.selectedId = 2;
         return d;
       },
       [](App&) {}},
      {"ring-dark",
       [] {
         cw::Document d = withChild(cw::ObjectType::Internal);
         d.settings.view.theme = cw::Theme::Dark;
         return d;
       },
       [](App&) {}},
      {"light-selected-nodes",
       [] {
         cw::Document d = withChild(cw::ObjectType::Gear);
         d.settings.view.theme = cw::Theme::Light;
         d.selectedId = 1;
         return d;
       },
       [](App& a) {
         scaleAbout(a, 12, {8, 0});
       }},
  };
}

int render(const char* dir) {
  for (const View& v : views()) {
    cw::ManualPlatform platform;
    // The app gets its document only through storage, so this must come before start().
    platform.storage.values[cw::kDocumentKey] = cw::documentToJson(v.document()).dump();
    cw::desktop::DesktopApp app(platform.platform());
    // The panel's width is added on top so that the stage itself keeps 1280 pixels.
    app.window().resize(1280 + cw::desktop::kPanelWidth, 820);
    app.window().show();
    QCoreApplication::processEvents();
    app.start();
    double now = 1000;
    const auto frame = [&] {
      // Time comes from this counter, not from the real clock, so every run steps through the same
      // instants, 1/60 s apart.
      now += 1000.0 / 60;
      platform.clock.set(now);
      app.app().frame(now);
      QCoreApplication::processEvents();
    };
    frame();
    // A still train: the pictures of two builds must show the same drive angles.
    app.store().freeze();
    v.arrange(app);
    // Three more frames let the arranged view and selection reach the stage before it is captured.
    for (int i = 0; i < 3; ++i) frame();
    const QImage image = app.stage().render();
    const std::string file = std::string(dir) + "/" + v.name + ".png";
    if (!image.save(QString::fromStdString(file))) {
      std::fprintf(stderr, "stage_snapshots: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}

int compare(const char* a, const char* b) {
  for (const View& v : views()) {
    // One common pixel format makes the channels comparable however each PNG was stored.
    const QImage x =
        QImage(QString(a) + "/" + v.name + ".png").convertToFormat(QImage::Format_ARGB32);
    const QImage y =
        QImage(QString(b) + "/" + v.name + ".png").convertToFormat(QImage::Format_ARGB32);
    // One missing file gives unequal sizes; two missing files give equal empty sizes, which only
    // isNull() catches.
    if (x.size() != y.size() || x.isNull()) {
      std::printf("%-22s sizes differ\n", v.name);
      continue;
    }
    int worst = 0;
    long differing = 0, over2 = 0;
    for (int row = 0; row < x.height(); ++row)
      for (int col = 0; col < x.width(); ++col) {
        const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
        // The largest of the three colour differences counts, alpha is ignored: (10, 20, 30)
        // against (12, 20, 25) gives 5.
        const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        worst = std::max(worst, d);
        differing += d > 0;
        over2 += d > 2;
      }
    std::printf("%-22s largest difference %3d, pixels differing %7ld, by more than 2: %ld\n",
                v.name, worst, differing, over2);
  }
  // Differences are only printed; the status stays 0.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
  // value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: stage_snapshots DIR | stage_snapshots --compare DIR_A DIR_B\n");
    return 2;
  }
  return render(argv[1]);
}
