// The status band along the stage's bottom: the selection's texts and the hint in the
// stroke font, the scale display, written at most every 100 ms and repainted only on change.
#include <QCoreApplication>
#include <QTest>
#include <set>

#include "core/platform/manual_platform.h"
#include "desktop/stage_widget.h"
#include "desktop/status_band.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

const std::string kHint2d = "WHEEL: ZOOM - DRAG: PAN - DOUBLE-CLICK: FIT";

// Texts reach the band at most every 100 ms: 150 ms on the manual clock is always enough.
constexpr double kPastThrottleMs = 150;

// Runs the paint events a widget's update() posted.
void paintPending() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

using StatusBandTest = ManualClockFixture;

TEST_F(StatusBandTest, TextsHintAndScaleSitInTheBottomBand) {
  app->store().select(1);
  advance(kPastThrottleMs);
  const StrokeTextRow& status = app->statusBand().status();
  const std::vector<std::string> labels = status.labels();
  ASSERT_EQ(labels.size(), 2u);  // the driver alone has no mesh, then the hint
  EXPECT_EQ(labels[0].rfind("*1 15T ", 0), 0u) << labels[0];
  EXPECT_EQ(labels[0].substr(labels[0].size() - 4), " REV");
  EXPECT_EQ(labels[1], kHint2d);
  const QSize stage = app->stage().size();
  EXPECT_EQ(status.geometry().left(), 16);
  EXPECT_EQ(status.geometry().top(), stage.height() - 40);
  EXPECT_EQ(status.geometry().height(), 40);
  EXPECT_TRUE(status.testAttribute(Qt::WA_TransparentForMouseEvents));

  const StrokeTextRow& scale = app->statusBand().scale();
  ASSERT_EQ(scale.labels().size(), 1u);
  EXPECT_EQ(scale.labels()[0], app->stageBinding().view().scale());
  EXPECT_EQ(scale.labels()[0].rfind("SCALE ", 0), 0u);
  EXPECT_EQ(scale.geometry().right(), stage.width() - 16 - 1);
  EXPECT_EQ(scale.toolTip().toStdString(), kScaleTooltip);

  app->store().select(std::nullopt);
  advance(kPastThrottleMs);
  EXPECT_EQ(app->statusBand().status().labels().front().rfind("D1 ", 0), 0u);
}

TEST(StrokeTextRow, TheSameImagesAreNotPaintedAgain) {
  StrokeTextRow row(nullptr);
  row.resize(400, 40);
  row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
  const std::vector<StatusImage> texts = statusImages("#1 15T 0.5 rev", "drag: pan");
  EXPECT_TRUE(row.setImages(texts));
  paintPending();
  const int paints = row.paints();
  ASSERT_GT(paints, 0);
  EXPECT_FALSE(row.setImages(statusImages("#1 15T 0.5 rev", "drag: pan")));
  paintPending();
  EXPECT_EQ(row.paints(), paints);
  EXPECT_EQ(row.labels(), (std::vector<std::string>{"*1 15T 0.5 REV", "DRAG: PAN"}));
  EXPECT_TRUE(row.setImages(statusImages("#1 15T 0.51 rev", "drag: pan")));
  paintPending();
  EXPECT_GT(row.paints(), paints);
}

TEST(StrokeTextRow, ItemsThatDoNotFitAreLeftOutWholeNeverCut) {
  StrokeTextRow row(nullptr);
  row.setImages(statusImages("#1 15T 0.5 rev", "wheel: zoom - drag: pan - double-click: fit"));
  ASSERT_EQ(row.labels().size(), 2u);
  const int firstWidth = [&] {
    StrokeTextRow one(nullptr);
    one.setImages(statusImages("#1 15T 0.5 rev", ""));
    return one.naturalWidth();
  }();
  struct Case {
    int width;
    int shown;
  };
  const Case cases[] = {{row.naturalWidth(), 2},
                        {row.naturalWidth() - 1, 1},
                        {firstWidth, 1},
                        {firstWidth - 1, 0},
                        {0, 0}};
  for (const Case& c : cases) {
    row.resize(c.width, 40);
    EXPECT_EQ(row.shownCount(), c.shown) << c.width;
  }
}

using ManualClockStatusTest = ManualClockFixture;

TEST_F(ManualClockStatusTest, TextsAreWrittenAtMostEveryHundredMilliseconds) {
  // 600 rpm turns drive 1 by a hundredth of a turn every millisecond: every frame has new
  // texts, but they reach the band at most ten times a second.
  app->store().select(std::nullopt);
  app->store().edit("", [](Document& d) { d.drives[0].rpm = 600; });
  std::set<std::vector<std::string>> seen;
  for (int i = 0; i < 60; ++i) {
    advance(FrameLoop::kPeriodMs);
    seen.insert(app->statusBand().status().labels());
  }
  const double seconds = 60 * FrameLoop::kPeriodMs / 1000;
  EXPECT_LE(seen.size(), static_cast<std::size_t>(seconds * 10) + 2);
  EXPECT_GE(seen.size(), static_cast<std::size_t>(seconds * 10) - 2);
}

}  // namespace
}  // namespace cw::desktop::testing
