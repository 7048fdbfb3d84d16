// The info box over the stage: shown and hidden by the I key and the menu, kept in the
// storage, filled from the selection, placed in the corner and scrolling when too tall.
#include <QTest>
#include <algorithm>

#include "core/app/warnings.h"
#include "core/model/train_edit.h"
#include "desktop/info_box.h"
#include "desktop/panel_style.h"
#include "desktop/stage_widget.h"
#include "shell_fixture.h"

namespace cw::desktop::testing {
namespace {

class InfoBoxTest : public ShellFixture {
 protected:
  bool has(const std::string& text) {
    const std::vector<std::string> texts = app->infoBox().texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(InfoBoxTest, TheIKeyShowsTheSelectionsRowsInTheCornerAndKeepsTheState) {
  startApp();
  InfoBox& box = app->infoBox();
  EXPECT_FALSE(box.isVisible());  // hidden at first
  app->store().select(1);
  app->stage().setFocus();
  QTest::keyClick(&app->window(), Qt::Key_I);
  ASSERT_TRUE(box.isVisible());
  EXPECT_EQ(platform->storage.get("cw3.info"), std::optional<std::string>("1"));
  const QSize stage = app->stage().size();
  EXPECT_EQ(box.geometry().width(), 290);
  EXPECT_EQ(box.geometry().top(), 55);
  EXPECT_EQ(box.geometry().right(), stage.width() - 16 - 1);
  EXPECT_LE(box.geometry().height(), stage.height() - 103);
  EXPECT_TRUE(has("#1 Spur Gear"));
  EXPECT_TRUE(has("Reference \u00D8"));
  EXPECT_TRUE(has("30 mm"));

  app->store().select(std::nullopt);
  EXPECT_EQ(box.texts(), std::vector<std::string>{"Select an object to see its details."});
  QTest::keyClick(&app->window(), Qt::Key_I);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(platform->storage.get("cw3.info"), std::optional<std::string>("0"));
}

TEST_F(InfoBoxTest, AContactRatioBelowOneIsInTheWarningColourAndTheWarningsFollow) {
  startApp();
  Store& store = app->store();
  int g2 = 0;
  store.edit("", [&](Document& d) {
    g2 = *addChildObject(d, 1, ObjectType::Gear);
    setConnection(d, g2, Connection::Mesh);
    for (int id : {1, g2}) d.objects.at(id).gear().shift = 1;
  });
  store.select(g2);
  app->setInfoShown(true);
  InfoBox& box = app->infoBox();
  ASSERT_TRUE(box.isVisible());
  const Theme theme = app->stage().options().style.theme;
  EXPECT_EQ(box.valueColour("Contact ratio"), themeQColor(theme, &ThemeColours::warning));
  EXPECT_NE(box.valueColour("Working pressure angle"), themeQColor(theme, &ThemeColours::warning));
  const std::vector<std::string> texts = box.texts();
  const std::vector<std::string> warnings = warningTexts(store.doc(), store.geo(), g2);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(texts.back(), "\u26A0 " + warnings.back());
  EXPECT_EQ(texts.back().rfind("\u26A0 Contact ratio ", 0), 0u);
}

TEST_F(InfoBoxTest, ATallBoxStopsAboveTheStagesBottomAndScrollsAShortOneShrinks) {
  app->window().resize(800, 600);
  startApp();
  // Each meshing child adds a mesh section and a tooth force section to the driver's box.
  app->store().edit("", [](Document& d) {
    for (int i = 0; i < 4; ++i) {
      const int id = *addChildObject(d, 1, ObjectType::Gear);
      setConnection(d, id, Connection::Mesh);
      d.objects.at(id).angle = i * 1.5;
    }
  });
  app->store().select(1);
  app->setInfoShown(true);
  InfoBox& box = app->infoBox();
  QTest::qWait(50);
  EXPECT_EQ(box.geometry().height(), app->stage().height() - 103);
  EXPECT_TRUE(box.scrolls());
  // The note alone fits: the box shrinks to it.
  app->store().select(std::nullopt);
  QTest::qWait(50);
  EXPECT_LT(box.geometry().height(), 100);
  EXPECT_FALSE(box.scrolls());
}

}  // namespace
}  // namespace cw::desktop::testing
