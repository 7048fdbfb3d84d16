// The stage area in 3D without a 3D view: the drawing goes while the stage keeps its size, the
// notice shows and the scale hides; a canvas given to the slot fills the stage; the stage tools
// follow the mode and run their commands through the menu's path.
#include <QTest>
#include <QToolButton>
#include <set>

#include "desktop/stage_area.h"
#include "desktop/stage_tools_bar.h"
#include "desktop/stage_widget.h"
#include "desktop/status_band.h"
#include "desktop_fixture.h"

namespace cw::desktop::testing {
namespace {

class StageAreaTest : public DesktopFixture {};

int colours(const QImage& image) {
  std::set<QRgb> seen;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
  return static_cast<int>(seen.size());
}

QStringList toolTexts(const StageToolsBar& bar) {
  QStringList out;
  for (const QToolButton* b : bar.buttons())
    out << (b->text().isEmpty() ? b->accessibleName() : b->text());
  return out;
}

TEST_F(StageAreaTest, ThreeDShowsTheNoticeOverTheStagesBackgroundAndComesBack) {
  startApp();
  Store& store = app->store();
  StageWidget& stage = app->stage();
  StageArea& area = app->stageArea();
  const QSize size = stage.size();
  EXPECT_GT(colours(stage.render()), 3);
  EXPECT_FALSE(area.notice().isVisible());
  EXPECT_TRUE(app->statusBand().scale().isVisible());

  store.setViewMode(ViewMode::Solid);
  EXPECT_TRUE(stage.isVisible());
  EXPECT_EQ(stage.size(), size);
  EXPECT_FALSE(stage.sceneVisible());
  EXPECT_EQ(colours(stage.render()), 1);  // the background alone
  EXPECT_TRUE(area.notice().isVisible());
  EXPECT_FALSE(area.canvas3d().isVisible());
  EXPECT_FALSE(app->statusBand().scale().isVisible());
  EXPECT_EQ(
      area.notice().texts(),
      (QStringList{"3D settings",
                   "This computer has no OpenGL ES 3.0 context, so the 3D preview can't be shown.",
                   "The 3D properties on the left still work and are used by the exports."}));
  // Centred on the stage, under the tools.
  EXPECT_EQ(area.notice().geometry().center().x(), stage.rect().center().x());
  EXPECT_GT(area.notice().geometry().top(), app->stageToolsBar().geometry().bottom());

  // A press on the stage selects nothing while its drawing is away.
  const std::optional<int> selected = store.doc().selectedId;
  store.select(std::nullopt);
  QTest::mouseClick(&stage, Qt::LeftButton, {}, stage.rect().center());
  EXPECT_FALSE(store.doc().selectedId);
  if (selected) store.select(*selected);

  // The GPU view's widget takes the slot: the stage's child filling it, hidden while the
  // store has no 3D view.
  auto* canvas = new QWidget;
  app->setCanvas3d(canvas);
  EXPECT_EQ(&area.canvas3d(), canvas);
  EXPECT_EQ(canvas->parentWidget(), &stage);
  EXPECT_EQ(canvas->geometry(), stage.rect());
  EXPECT_FALSE(canvas->isVisible());

  store.setViewMode(ViewMode::Flat);
  EXPECT_TRUE(stage.sceneVisible());
  EXPECT_FALSE(area.notice().isVisible());
  EXPECT_TRUE(app->statusBand().scale().isVisible());
  spin(50);
  EXPECT_GT(colours(stage.render()), 3);
}

TEST_F(StageAreaTest, ToolsFollowTheModeAndRunTheirCommands) {
  std::vector<Command> ran;
  app->setMenuAction([&](Command c) {
    ran.push_back(c);
    if (c == Command::View3d) app->store().setViewMode(ViewMode::Solid);
  });
  startApp();
  StageToolsBar& bar = app->stageToolsBar();
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(toolTexts(bar),
            (QStringList{"2D", "3D", "Fit", "Selection", "100%", "Undo", "Redo", "Help", "Info"}));
  // 14 px from the stage's top, 11 px from its right.
  EXPECT_EQ(bar.geometry().top(), 14);
  EXPECT_EQ(app->stage().width() - bar.geometry().right() - 1, 11);
  EXPECT_FALSE(bar.button("Undo")->isEnabled());
  EXPECT_FALSE(bar.button("Undo")->icon().isNull());
  EXPECT_FALSE(bar.button("Help")->isEnabled());
  EXPECT_EQ(bar.button("Help")->toolTip(), "The user manual: not available yet");
  EXPECT_TRUE(bar.button("2D")->isChecked());

  // Pressing the marked 2D changes nothing and keeps its mark.
  QTest::mouseClick(bar.button("2D"), Qt::LeftButton);
  EXPECT_TRUE(bar.button("2D")->isChecked());
  QTest::mouseClick(bar.button("3D"), Qt::LeftButton);
  EXPECT_EQ(ran, (std::vector<Command>{Command::View2d, Command::View3d}));
  EXPECT_EQ(toolTexts(bar), (QStringList{"2D", "3D", "Axonometric", "Perspective", "Fit", "Undo",
                                         "Redo", "Help", "Info"}));
  EXPECT_TRUE(bar.button("3D")->isChecked());
  EXPECT_TRUE(bar.button("Axonometric")->isChecked());
  EXPECT_EQ(app->stage().width() - bar.geometry().right() - 1, 11);

  // An edit gives undo a step; the row follows at once.
  app->store().edit("f:1:N", [](Document& d) { d.objects.at(1).gear().N = 20; });
  EXPECT_TRUE(bar.button("Undo")->isEnabled());
  EXPECT_FALSE(bar.button("Redo")->isEnabled());
}

}  // namespace
}  // namespace cw::desktop::testing
